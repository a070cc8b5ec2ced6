#include "files/SettingsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace orvelan {

namespace {

// Key and value of one line, without the line end.
std::string Line(std::string_view key, int16_t value) {
  // Room for the digits of any 16-bit value and its sign.
  char digits[std::numeric_limits<int16_t>::digits10 + 2];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  if (error != std::errc{}) throw std::logic_error("settings log: a value does not fit its line");
  std::string line(key);
  line.append(digits, end);
  return line;
}

std::vector<std::string> Lines(const TSettings& settings) {
  std::vector<std::string> lines;
  lines.reserve(kNumericSettings.size() + 1);
  for (const TNumericSetting& s : kNumericSettings) lines.push_back(Line(s.LogKey, settings.*s.Field));
  lines.push_back(Line(kPrismTypeLogKey, static_cast<int16_t>(settings.PrismType)));
  return lines;
}

constexpr std::string_view kLineEnd = "\r\n";

// Writes all of `bytes` to `fd`, in as many writes as the file takes; false on a refusal.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string SettingsLogText(const TSettings& settings) {
  std::string text;
  for (const std::string& line : Lines(settings)) (text += line) += kLineEnd;
  return text;
}

void WriteSettingsLog(const TSettings& settings, const std::filesystem::path& file) noexcept {
  try {
    const std::vector<std::string> lines = Lines(settings);
    // Opened without blocking: a FIFO of that name with no reader would otherwise hold the
    // close of the window until one comes; this way it fails at once, as every refusal does.
    // The writes block again as usual. The CR LF line ends go to the file as they stand.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
      // One write per finished line; after a refusal nothing more is written.
      for (const std::string& line : lines) {
        if (!WriteAll(fd, line + std::string(kLineEnd))) break;
      }
    }
    close(fd);
  } catch (...) {
    // Only memory exhaustion can get here; closing the window matters more than the log.
  }
}

}  // namespace orvelan
