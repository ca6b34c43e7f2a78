#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <string>

#include "data/NativeImport.h"
#include "data/SampleHistory.h"

// A temporary program folder with an optional history, whose settings chose
// the classic replay (the bar-by-bar rules these tests look at; a window
// starts in true time otherwise).
struct ProgramFolder {
    QTemporaryDir dir;

    ProgramFolder() {
        QFile settings(dir.path() + "/tarvello.ini");
        if (settings.open(QIODevice::WriteOnly)) settings.write("[Trainer]\nHonestReplay=0\n");
    }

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
