/*
 * Finds a movie's sidecar, turns its text into a rate, a count and a file-name pattern, and
 * decodes single PNG frames to BGRA at the size asked for. ReadMovieInfo loads the text and hands
 * it to ParseMovieInfo; FrameFileName then builds a frame's path from the result, and DecodeFrame
 * reads that file. Sidecar, movie and frame names are matched to the disk without regard to case
 * before use. Nothing is kept between calls: the caller holds the MovieInfo and the pixel buffer.
 */
#include "platform/flash/FlashMovie.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/flash/Flash.h"

namespace flash {

namespace {

// A sidecar is a few short lines; anything longer is not one.
constexpr std::streamsize kMaxSidecarBytes = 64 * 1024;

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path as it is when it exists; otherwise each component matched
// without regard to case (the data was made for a case-insensitive file
// system); the path unchanged when a component has no match.
std::string ResolveCase(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) == 0) return path;
    std::string resolved = path[0] == '/' ? "/" : "";
    size_t at = path[0] == '/' ? 1 : 0;
    // The last part sets at to size + 1, which ends the loop.
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(at, slash - at);
        at = slash + 1;
        if (part.empty()) continue;
        const std::string folder = resolved.empty() ? "." : resolved;
        std::string match;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                if (::strcasecmp(entry->d_name, part.c_str()) == 0) {
                    match = entry->d_name;
                    // An exact spelling ends the search; without one, the last entry read that
                    // differs only in case is taken.
                    if (match == part) break;
                }
            }
            ::closedir(dir);
        }
        if (match.empty()) return path;
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        resolved += match;
    }
    return resolved;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// A whole decimal number within [low, high]; false otherwise.
bool ParseBounded(const std::string& text, int low, int high, int& out) {
    // Nine digits, at most 999999999, fit an int, so the sum below can't overflow. A refused text
    // leaves out unchanged.
    if (text.empty() || text.size() > 9) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// The pattern holds exactly one conversion "%d" with optional zero flag and
// width, and otherwise only "%%": anything else would let a data file choose
// what snprintf reads.
bool IsSafePattern(const std::string& pattern) {
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        ++i;
        if (i < pattern.size() && pattern[i] == '%') continue;
        // Counts the zero flag and the width together: %04d has two digits and passes, %010d has
        // three and fails. A lone % at the end fails because i has reached the end of the text.
        size_t digits = 0;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
            ++i;
            ++digits;
        }
        if (digits > 2 || i >= pattern.size() || pattern[i] != 'd') return false;
        ++conversions;
    }
    return conversions == 1;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool ReadMovieInfo(const std::string& moviePath, MovieInfo& out) {
    out = MovieInfo{};
    const std::string sidecar = ResolveCase(moviePath + ".cfg");
    std::ifstream in(sidecar, std::ios::binary);
    // Without a sidecar the movie file's existence is enough, and out keeps its defaults.
    if (!in) return FileExists(ResolveCase(moviePath));
    std::string text(static_cast<size_t>(kMaxSidecarBytes), '\0');
    in.read(text.data(), kMaxSidecarBytes);
    // A file shorter than the limit sets the stream's fail bit, which is expected here; gcount
    // tells how much was read.
    text.resize(static_cast<size_t>(in.gcount()));
    ParseMovieInfo(text, sidecar, out);
    return true;
}

void ParseMovieInfo(const std::string& text, const std::string& sidecarPath, MovieInfo& out) {
    out = MovieInfo{};
    int rate = 0, count = 0;
    std::string pattern;
    std::istringstream lines(text.substr(0, static_cast<size_t>(kMaxSidecarBytes)));
    std::string line;
    while (std::getline(lines, line)) {
        // Also takes off the carriage return of a CRLF line.
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        // A refused number leaves the earlier value, so the last valid line counts, and with none
        // the 0 fails the test below.
        if (key == "rate") ParseBounded(value, 1, kMaxRate, rate);
        else if (key == "count") ParseBounded(value, 1, kMaxFrames, count);
        else if (key == "frames") pattern = value;
    }
    // All or nothing: one missing or refused entry leaves out at its defaults, while ReadMovieInfo
    // still reports success.
    if (rate > 0 && count > 0 && !pattern.empty() && IsSafePattern(pattern) && pattern[0] != '/') {
        out.rate = rate;
        out.count = count;
        out.framePattern = FolderOf(sidecarPath) + pattern;
    }
}

std::string FrameFileName(const MovieInfo& info, int index) {
    if (info.framePattern.empty()) return std::string();
    char buffer[4096];
    const int n = std::snprintf(buffer, sizeof buffer, info.framePattern.c_str(), index + 1);
    // snprintf returns the length it needed, so 4096 or more means the name was cut; it is
    // dropped, as a cut name could match another file.
    if (n < 0 || n >= int(sizeof buffer)) return std::string();
    return ResolveCase(std::string(buffer, size_t(n)));
}

namespace {

// The rest of a frame's decoding once its header was read: the size check,
// the pixels and the scaling.  Frees the image on failure.
bool FinishFrame(png_image& image, int width, int height, std::vector<uint8_t>& out) {
    // Checked before the buffer is made, which caps it at 4096 x 4096 x 4 bytes, 64 MiB.
    if (image.width == 0 || image.height == 0 || image.width > unsigned(kMaxSide) ||
        image.height > unsigned(kMaxSide)) {
        png_image_free(&image);
        return false;
    }
    // Has to be set before PNG_IMAGE_SIZE, which works out the byte count from it; libpng then
    // converts the file's pixels to this layout.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    const int sw = int(image.width), sh = int(image.height);
    // Reached only after decoding succeeded; on failure the caller's buffer keeps its size, which
    // Player::Render needs for its background fill.
    out.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        // Takes the nearest row at or above: 100 rows shown in 50 use rows 0, 2 .. 98, and 2 rows
        // shown in 4 are used twice each. As y is below height, sy stays below sh.
        const int sy = int((int64_t(y) * sh) / height);
        const uint8_t* srcRow = decoded.data() + size_t(sy) * size_t(sw) * 4;
        uint8_t* dst = out.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const int sx = int((int64_t(x) * sw) / width);
            const uint8_t* p = srcRow + size_t(sx) * 4;
            dst[0] = p[0];
            dst[1] = p[1];
            dst[2] = p[2];
            dst[3] = p[3];
            dst += 4;
        }
    }
    return true;
}

}  // namespace

bool DecodeFrame(const std::string& path, int width, int height, std::vector<uint8_t>& out) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    png_image image{};
    // libpng refuses an image whose version isn't set or whose opaque pointer isn't null, hence
    // the zeroed struct above.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    return FinishFrame(image, width, height, out);
}

// The same steps for a PNG held in memory; bytes has to last until the call returns.
bool DecodeFrameBytes(const uint8_t* bytes, size_t size, int width, int height, std::vector<uint8_t>& out) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
    return FinishFrame(image, width, height, out);
}

}  // namespace flash
