/*
 * Keeps an advertisement list as four parallel arrays of title, link, value and expiry, capped at
 * kMaxAdvertisementItems, and draws its rows. SetPaths must run first, since it sets the URL and
 * the local file that the other methods use. Refresh downloads the text into the local file, reads
 * and parses it with the current time, then deletes the file. Each change to the items calls
 * RowsChanged. Selecting a row opens its link through the m_fnOpenUrl callback.
 */
#include "net/ListAdvertisement.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#include "net/OnlineParse.h"
#include "platform/Files.h"

namespace {

// The whole local copy; a pipe or a device in its place is not read.
bool ReadWholeFile(const std::string& path, std::string* bytes) {
    files::OpenedFile f = files::OpenRegularForRead(path);
    if (f.result != files::OpenResult::kOk) return false;
    bytes->clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried. Any other error ends the loop like end of file,
        // and the function still returns true with the bytes read so far.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes->append(buffer, static_cast<size_t>(n));
    }
    ::close(f.fd);
    return true;
}

// Through a temporary of this process and thread, renamed over `path`.
bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    // Shared by all threads, so the process id and a fresh count give each write its own temporary
    // name, such as "<path>.part-<pid>-3".
    static std::atomic<unsigned> counter{0};
    // An installed program's data folder is made by its first download.
    if (const auto slash = path.rfind('/'); slash != std::string::npos && slash > 0)
        files::CreateFolderPath(path.substr(0, slash));
    const std::string tmp =
        path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) return false;
    // The file must be fully written and closed before the rename. On any failure the temporary
    // file is removed and `path` keeps what it had.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

}  // namespace

void CListAdvertisement::SetPaths(const std::string& programFolder, const std::string& url) {
    m_strLocalFile = programFolder + kLocalFileName;
    m_strUrl = url;
}

void CListAdvertisement::GetItem(int index, std::string& title, std::string& link) const {
    // The index is checked against both the title and link arrays. Any index out of range gives an
    // empty title and link.
    if (index >= 0 && index < static_cast<int>(m_arrTitle.size()) &&
        index < static_cast<int>(m_arrLink.size())) {
        title = m_arrTitle[static_cast<size_t>(index)];
        link = m_arrLink[static_cast<size_t>(index)];
        return;
    }
    title.clear();
    link.clear();
}

void CListAdvertisement::AddItem(const std::string& title, const std::string& link, int32_t value,
                                 int32_t expiry) {
    // At the cap, the new item is dropped without any notice.
    if (m_arrTitle.size() >= kMaxAdvertisementItems) return;
    m_arrTitle.push_back(title);
    m_arrLink.push_back(link);
    m_arrValue.push_back(value);
    m_arrExpiry.push_back(expiry);
    RowsChanged();
}

void CListAdvertisement::ClearItems() {
    m_arrTitle.clear();
    m_arrLink.clear();
    m_arrValue.clear();
    m_arrExpiry.clear();
    RowsChanged();
}

void CListAdvertisement::SetItems(std::vector<AdvertisementItem> items) {
    // Only the first kMaxAdvertisementItems entries are kept, and their strings are moved out of
    // the by-value argument.
    if (items.size() > kMaxAdvertisementItems) items.resize(kMaxAdvertisementItems);
    m_arrTitle.clear();
    m_arrLink.clear();
    m_arrValue.clear();
    m_arrExpiry.clear();
    m_arrTitle.reserve(items.size());
    m_arrLink.reserve(items.size());
    m_arrValue.reserve(items.size());
    m_arrExpiry.reserve(items.size());
    for (AdvertisementItem& item : items) {
        m_arrTitle.push_back(std::move(item.m_strTitle));
        m_arrLink.push_back(std::move(item.m_strLink));
        m_arrValue.push_back(item.m_nValue);
        m_arrExpiry.push_back(item.m_nExpiry);
    }
    RowsChanged();
}

bool CListAdvertisement::OpenUrl(const std::string& link) {
    // Returns false only for a link that IsOpenableLink rejects. It returns true even when no
    // callback is set.
    if (!IsOpenableLink(link)) return false;
    if (m_fnOpenUrl) m_fnOpenUrl(link);
    return true;
}

std::string CListAdvertisement::HttpGetText(const std::string& address) {
    return ::HttpGetText(address);
}

bool CListAdvertisement::LoadFromFile() {
    std::string bytes;
    if (!ReadWholeFile(m_strLocalFile, &bytes)) return false;
    SetItems(ParseAdvertisementFile(bytes, static_cast<int64_t>(std::time(nullptr))));
    return true;
}

bool CListAdvertisement::DownloadToFile() {
    const std::string text = HttpGetText(m_strUrl);
    // An empty response counts as failure, so it never replaces the local file.
    return !text.empty() && WriteFileAtomically(m_strLocalFile, text);
}

bool CListAdvertisement::DownloadToFile(const std::string& url, const std::string& localFile,
                                        const HttpAbort& abort) {
    const std::string text = ::HttpGetText(url, abort);
    // Abort is checked again after the fetch, so a cancelled download writes nothing.
    if (text.empty() || (abort && abort())) return false;
    return WriteFileAtomically(localFile, text);
}

void CListAdvertisement::LoadAndRemoveLocalCopy() {
    // The load result is ignored, and the file is removed whether the load worked or not.
    LoadFromFile();
    std::remove(m_strLocalFile.c_str());
}

bool CListAdvertisement::ReadAndRemoveLocalCopy(const std::string& localFile,
                                                std::vector<AdvertisementItem>* items) {
    // The list is cleared first, so a failed read leaves it empty. The file is removed in either
    // case.
    items->clear();
    std::string bytes;
    const bool read = ReadWholeFile(localFile, &bytes);
    if (read) *items = ParseAdvertisementFile(bytes, static_cast<int64_t>(std::time(nullptr)));
    std::remove(localFile.c_str());
    return read;
}

void CListAdvertisement::Refresh() {
    // A failed download still goes on to load whatever local file exists.
    DownloadToFile();
    LoadAndRemoveLocalCopy();
}

bool CListAdvertisement::OnSelchange(int row) {
    // A negative row means nothing is selected. A row past the end gives an empty link, and
    // OpenUrl decides whether to open it.
    if (row < 0) return false;
    std::string title, link;
    GetItem(row, title, link);
    return OpenUrl(link);
}

void CListAdvertisement::DrawItem(Canvas& dc, int index, const Rect& rc, unsigned action,
                                  bool selected, Color activeCaption) const {
    if (action & (kDrawEntire | kDrawSelect)) {
        // The selection leaves the bottom two rows, where the red line lies.
        if (selected)
            dc.FillSolidRect(Rect{rc.left, rc.top, rc.right, rc.bottom - 2}, activeCaption);
        else
            dc.FillSolidRect(rc, m_brushBack);
    }
    // Index -1 paints only the background.
    if (index == -1) return;
    std::string title, link;
    GetItem(index, title, link);
    FontDesc font;
    font.face = kTitleFace;
    // The font height is 80% of the row, so a 20-pixel row gets 16.
    font.height = static_cast<int>(rc.Height() * 0.8);
    font.width = TitleFontWidth(GbkByteLength(title), rc.Width());
    dc.SetFont(font);
    dc.SetBkOpaque(false);
    dc.SetTextColor(kTitleColor);
    const Size extent = dc.GetTextExtent(title);
    // The title is centred across the row; a title wider than the row starts left of rc.left.
    dc.TextOut(rc.left + (rc.Width() - extent.cx) / 2, rc.top, title);
    dc.SetPen(kPenSolid, 2, kLineColor);
    dc.MoveTo(rc.left + 10, rc.bottom - 2);
    dc.LineTo(rc.right - 10, rc.bottom - 2);
    // The default font is restored so later drawing on dc does not inherit the title font.
    dc.SetFont(FontDesc{});
}
