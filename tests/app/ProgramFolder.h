#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <string>

#include "data/NativeImport.h"
#include "data/SampleHistory.h"

// A temporary program folder with an optional history.
struct ProgramFolder {
    QTemporaryDir dir;

    std::string Path() const { return QFile::encodeName(dir.path() + "/").toStdString(); }

    // A sample EURUSD of `bars` one-minute bars, imported.
    bool ImportSample(std::uint64_t bars) const {
        SampleOptions sample;
        sample.bars = bars;
        std::string error;
        const std::string src = Path() + "s.hst";
        if (!WriteSampleHistory(src, sample, &error)) return false;
        QDir(dir.path()).mkpath("history");
        return BuildPeriodFiles(src, Path() + "history/", nullptr).status ==
               ImportResult::Status::kOk;
    }
};
