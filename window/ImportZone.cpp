/*
 * Keeps the import's source zone in the settings under [Import] Zone and checks zone text with
 * ParseSourceZone. It then turns the chosen zone into the CZone the import converts times with,
 * together with a note for the trainee. AddZoneNote later appends that note to the import's
 * message.
 */
#include "window/ImportZone.h"

#include "data/SourceZone.h"
#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "platform/Settings.h"
#include "platform/Translate.h"

namespace {

constexpr const char* kSection = "Import";
constexpr const char* kZone = "Zone";

}  // namespace

std::string RememberedImportZone(const CSettings& settings) {
    const std::string zone = settings.GetString(kSection, kZone, "UTC");
    // A stored value that no longer parses falls back to "UTC", so a bad setting never reaches the
    // dialog.
    return ParseSourceZone(zone) ? zone : "UTC";
}

void RememberImportZone(CSettings& settings, const std::string& zone) {
    // An unchanged zone skips both the write and the save.
    if (settings.GetString(kSection, kZone, "UTC") == zone) return;
    settings.SetString(kSection, kZone, zone);
    std::string error;
    // A failed save is only logged; the import goes on.
    if (!settings.Save(&error)) DebugLog("import: settings not saved: " + error + "\n");
}

std::string ImportZoneProblem(const std::string& zone) {
    if (ParseSourceZone(zone)) return "";
    return FormatString(Tr("ImportZone",
                           "无法识别时区“%s”。请填写UTC、+02:00这样的时差、"
                           "America/New_York这样的时区名或NY+7。")
                            .c_str(),
                        zone.c_str());
}

CZone ImportZoneFor(const std::string& zone, const std::string& path, std::string* note) {
    note->clear();
    const std::optional<SourceZoneChoice> choice = ParseSourceZone(zone);
    if (!choice) return CZone();
    if (!choice->automatic) {
        // A fixed UTC choice gets no note, so a plain UTC import reports nothing about zones.
        if (!choice->zone.IsUtc())
            *note = FormatString(Tr("ImportZone", "文件中的时间按%s换算为UTC。").c_str(),
                                 choice->zone.Name().c_str());
        return choice->zone;
    }
    const ZoneDetection found = DetectSourceZone(path);
    // The note separates a file with no weekends from one whose weekends fit no market opening or
    // closing; both import with CZone().
    if (!found.zone) {
        *note = found.weekends == 0
                    ? Tr("ImportZone", "文件中没有周末，无法检测时区，时间按UTC载入。")
                    : Tr("ImportZone",
                         "文件中的周末与外汇市场的开收盘时间都对不上，无法检测时区，"
                         "时间按UTC载入。");
        return CZone();
    }
    *note = found.zone->IsUtc()
                ? Tr("ImportZone", "文件中的时间是UTC（自动检测）。")
                : FormatString(Tr("ImportZone", "文件中的时间按%s（自动检测）换算为UTC。").c_str(),
                               found.zone->Name().c_str());
    return *found.zone;
}

void AddZoneNote(ImportResult& result, const std::string& note) {
    using Status = ImportResult::Status;
    // A file that cannot be opened or a cancelled import stays without a message.
    if (note.empty() || result.status == Status::kCannotOpen || result.status == Status::kCancelled)
        return;
    result.message = result.message.empty() ? note : result.message + "\n" + note;
}
