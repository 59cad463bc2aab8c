/*
 * Carries out each profile operation on a fresh read of the file and saves by replacing the file
 * as a whole. The getters ask the document that Read returns; WriteString goes through Update,
 * which reads, lets the edit change the document in memory and passes the rendered text to
 * Replace. No content is kept between calls, only the path and the last error. Replace and
 * RemoveLeftoverTemporaries both build on ReplacedFile and TemporaryPrefix, so the cleanup looks
 * for the names and the folder that a save uses.
 */
#include "IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// mkostemp turns these six letters into letters and digits.
constexpr std::string_view kUniqueSuffix = "XXXXXX";

// ".<name>.": a hidden temporary in the folder of the file it replaces.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "." + std::string.
    std::string prefix(".");
    prefix += target.filename().string();
    prefix += '.';
    return prefix;
}

// For "Velkor.ini" this accepts ".Velkor.ini.aB3xY9" but not ".Velkor.ini.bak". The length is
// checked first, so exactly six characters are left to test after the prefix.
bool IsLeftoverName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kUniqueSuffix.size() || !name.starts_with(prefix))
        return false;
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated. On false, errno still holds the reason, and Replace reads
// it.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

IniFile::IniFile(std::filesystem::path file) : m_file(std::move(file)) {}

IniDocument IniFile::Read() const {
    // Close-on-exec, like every descriptor here: a program started meanwhile gets none.
    const int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return IniDocument::Parse(text);
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::size_t bufferSize) const {
    return Read().GetString(section, key, defaultValue, bufferSize);
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    return Read().GetInt(section, key, defaultValue);
}

// The result tells whether the file was saved: a value shortened at a line break is still written
// and gives true.
bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    return Update([&](IniDocument& doc) { doc.WriteString(section, key, value); });
}

bool IniFile::Update(const std::function<void(IniDocument&)>& edit) {
    IniDocument doc = Read();
    edit(doc);
    return Replace(doc.Render());
}

std::filesystem::path IniFile::ReplacedFile() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Replace what a link points at, not the link: settings kept under version control
    // are often linked into the configuration folder.
    if (fs::is_symlink(m_file, ec)) {
        fs::path resolved = fs::weakly_canonical(m_file, ec);
        if (!ec)
            return resolved;
    }
    return m_file;
}

void IniFile::RemoveLeftoverTemporaries() const {
    namespace fs = std::filesystem;
    const fs::path target = ReplacedFile();
    // A bare file name has an empty parent path, which could not be opened as a folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    // Errors of the walk end it quietly through ec. Each entry has its own error code, so one that
    // cannot be examined or removed does not stop the rest.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A link or a folder of that name is none of ours: a save makes plain files.
        std::error_code entryError;
        if (it->symlink_status(entryError).type() == fs::file_type::regular &&
            IsLeftoverName(it->path().filename().string(), prefix))
            fs::remove(it->path(), entryError);
    }
}

bool IniFile::Replace(const std::string& text) {
    namespace fs = std::filesystem;
    // The temporary must be in the target's own folder, since rename works only within one file
    // system.
    const fs::path target = ReplacedFile();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    std::string hidden = TemporaryPrefix(target);
    hidden += kUniqueSuffix;
    const std::string tmpl = (folder / hidden).string();
    // mkostemp writes the name it chose into this buffer, so it needs a writable copy ending in a
    // null byte. From then on name holds the real path for rename and unlink.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        m_lastError = std::strerror(errno);
        return false;
    }
    struct stat old {};
    // mkostemp creates the file with mode 0600, so the old file's permission bits are copied over;
    // without an old file 0600 stays.
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    // Keeps the errno of the first failure, which later calls could overwrite. The data is flushed
    // before the rename, or a crash could leave the final name on a file whose contents never
    // reached the disk. The descriptor is closed on failure too, and the rename runs only if
    // nothing failed before it.
    int error = 0;
    if (!WriteAll(fd, text) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(name.data(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        m_lastError = std::strerror(error);
        ::unlink(name.data());
        return false;
    }
    // Make the rename itself durable.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    m_lastError.clear();
    return true;
}
