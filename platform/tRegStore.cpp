#include "platform/tRegStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Environment.h"
#include "platform/tCodePage.h"

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRootName = "HKEY_LOCAL_MACHINE";
constexpr char kSettingsFolder[] = "kaderoncd";
constexpr char kSettingsFile[] = "settings.reg";
// Hex lists are wrapped before this column, as registry exports do.
constexpr size_t kHexLineLimit = 76;
constexpr char kHexDigits[] = "0123456789abcdef";

struct tRegValue {
  std::string m_Name;  // "" is the key's default value, written "@"
  uint32_t m_Type = 0;
  std::vector<uint8_t> m_Data;
};

struct tRegSection {
  std::string m_Name;  // the full path with its root, spelled as first created
  std::vector<tRegValue> m_Values;
};

struct tRegDocument {
  std::vector<tRegSection> m_Sections;
};

enum class tLoadState { kOk, kCorrupt, kUnreadable };

struct tLoaded {
  tLoadState m_State = tLoadState::kOk;
  tRegDocument m_Document;
  std::string m_Text;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// A number of 1 to 8 hex digits and nothing else.
std::optional<uint32_t> ParseHexNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 8) {
    return std::nullopt;
  }
  uint32_t number = 0;
  for (char c : digits) {
    int digit = HexValue(c);
    if (digit < 0) {
      return std::nullopt;
    }
    number = number << 4 | static_cast<uint32_t>(digit);
  }
  return number;
}

// Lines without their ends; a file written on Windows has "\r\n".
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// A quoted text at the start of text, with the escapes \\ and \"; text is left after it.
std::optional<std::string> ParseQuoted(std::string_view& text) {
  if (text.empty() || text.front() != '"') {
    return std::nullopt;
  }
  std::string result;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      text.remove_prefix(i + 1);
      return result;
    }
    if (c == '\\') {
      if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"')) {
        return std::nullopt;
      }
      c = text[++i];
    }
    result += c;
  }
  return std::nullopt;
}

// Comma-separated bytes of one or two hex digits; an empty list is no bytes.
std::optional<std::vector<uint8_t>> ParseHexList(std::string_view list) {
  std::vector<uint8_t> bytes;
  list = TrimRight(TrimLeft(list));
  if (list.empty()) {
    return bytes;
  }
  while (true) {
    size_t comma = list.find(',');
    std::string_view item = TrimRight(TrimLeft(list.substr(0, comma)));
    std::optional<uint32_t> byte = item.size() <= 2 ? ParseHexNumber(item) : std::nullopt;
    if (!byte) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<uint8_t>(*byte));
    if (comma == std::string_view::npos) {
      return bytes;
    }
    list.remove_prefix(comma + 1);
  }
}

// The data after "=": a quoted text, dword:, hex: or hex(N):. A hex list ending in a backslash
// goes on in the next line; line is the index of the current one and moves past what is used.
std::optional<tRegValue> ParseData(std::string_view data,
                                   const std::vector<std::string_view>& lines, size_t& line) {
  tRegValue value;
  if (data.starts_with('"')) {
    std::optional<std::string> text = ParseQuoted(data);
    if (!text || !TrimRight(data).empty()) {
      return std::nullopt;
    }
    value.m_Type = tSettingsStore::kString;
    value.m_Data.assign(text->begin(), text->end());
    value.m_Data.push_back(0);
    return value;
  }
  if (data.starts_with("dword:")) {
    std::optional<uint32_t> number = ParseHexNumber(TrimRight(data.substr(6)));
    if (!number) {
      return std::nullopt;
    }
    value.m_Type = tSettingsStore::kDword;
    for (int shift = 0; shift < 32; shift += 8) {
      value.m_Data.push_back(static_cast<uint8_t>(*number >> shift));
    }
    return value;
  }
  if (data.starts_with("hex:")) {
    value.m_Type = tSettingsStore::kBinary;
    data.remove_prefix(4);
  } else if (data.starts_with("hex(")) {
    size_t close = data.find("):");
    std::optional<uint32_t> type =
        close == std::string_view::npos ? std::nullopt : ParseHexNumber(data.substr(4, close - 4));
    if (!type) {
      return std::nullopt;
    }
    value.m_Type = *type;
    data.remove_prefix(close + 2);
  } else {
    return std::nullopt;  // also the deletion form "=-", which this store never applies
  }
  std::string list(TrimRight(data));
  while (!list.empty() && list.back() == '\\') {
    if (++line >= lines.size()) {
      return std::nullopt;
    }
    list.pop_back();
    list += TrimRight(TrimLeft(lines[line]));
  }
  std::optional<std::vector<uint8_t>> bytes = ParseHexList(list);
  if (!bytes) {
    return std::nullopt;
  }
  value.m_Data = std::move(*bytes);
  return value;
}

std::optional<tRegValue> ParseValueLine(std::string_view text,
                                        const std::vector<std::string_view>& lines, size_t& line) {
  std::optional<std::string> name;
  if (text.starts_with('@')) {
    name = "";
    text.remove_prefix(1);
  } else {
    name = ParseQuoted(text);
  }
  text = TrimLeft(text);
  if (!name || !text.starts_with('=')) {
    return std::nullopt;
  }
  std::optional<tRegValue> value = ParseData(TrimLeft(text.substr(1)), lines, line);
  if (value) {
    value->m_Name = std::move(*name);
  }
  return value;
}

tRegSection* FindSection(tRegDocument& document, std::string_view name) {
  for (tRegSection& section : document.m_Sections) {
    if (tCodePage::EqualNoCaseAscii(section.m_Name, name)) {
      return &section;
    }
  }
  return nullptr;
}

// The section of that name; a name seen twice in a file is one key, as an import makes it.
tRegSection& FindOrAddSection(tRegDocument& document, std::string_view name) {
  if (tRegSection* section = FindSection(document, name)) {
    return *section;
  }
  document.m_Sections.push_back(tRegSection{std::string(name), {}});
  return document.m_Sections.back();
}

tRegValue* FindValue(tRegSection& section, std::string_view name) {
  for (tRegValue& value : section.m_Values) {
    if (tCodePage::EqualNoCaseAscii(value.m_Name, name)) {
      return &value;
    }
  }
  return nullptr;
}

// A later value of the same name replaces the earlier one; the first spelling of its name stays.
void PutValue(tRegSection& section, tRegValue value) {
  if (tRegValue* old = FindValue(section, value.m_Name)) {
    old->m_Type = value.m_Type;
    old->m_Data = std::move(value.m_Data);
  } else {
    section.m_Values.push_back(std::move(value));
  }
}

std::optional<tRegDocument> Parse(std::string_view text) {
  std::vector<std::string_view> lines = SplitLines(text);
  size_t line = 0;
  while (line < lines.size() && TrimLeft(lines[line]).empty()) {
    ++line;
  }
  if (line >= lines.size() || TrimRight(TrimLeft(lines[line])) != kHeader) {
    return std::nullopt;
  }
  tRegDocument document;
  tRegSection* section = nullptr;
  for (++line; line < lines.size(); ++line) {
    std::string_view content = TrimRight(TrimLeft(lines[line]));
    if (content.empty() || content.starts_with(';')) {
      continue;
    }
    if (content.starts_with('[')) {
      // "[-path]" would delete a key: not a form this store reads.
      if (content.size() < 3 || !content.ends_with(']') || content[1] == '-') {
        return std::nullopt;
      }
      section = &FindOrAddSection(document, content.substr(1, content.size() - 2));
      continue;
    }
    std::optional<tRegValue> value = section ? ParseValueLine(content, lines, line) : std::nullopt;
    if (!value) {
      return std::nullopt;
    }
    PutValue(*section, std::move(*value));
  }
  return document;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
    }
    out += c;
  }
  out += '"';
}

// A text value can be written in quotes only when its bytes are a text and one zero at the end;
// anything else goes out as hex(1) so no byte is lost. Line ends can't stand inside quotes.
bool IsPlainText(const std::vector<uint8_t>& data) {
  if (data.empty() || data.back() != 0) {
    return false;
  }
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0 || data[i] == '\n' || data[i] == '\r') {
      return false;
    }
  }
  return true;
}

void AppendHexList(std::string& out, size_t column, const std::vector<uint8_t>& data) {
  for (size_t i = 0; i < data.size(); ++i) {
    size_t width = i + 1 < data.size() ? 3 : 2;
    if (i > 0 && column + width > kHexLineLimit) {
      out += "\\\n  ";
      column = 2;
    }
    out += kHexDigits[data[i] >> 4];
    out += kHexDigits[data[i] & 0xF];
    if (i + 1 < data.size()) {
      out += ',';
    }
    column += width;
  }
}

void AppendValue(std::string& out, const tRegValue& value) {
  size_t lineStart = out.size();
  if (value.m_Name.empty()) {
    out += '@';
  } else {
    AppendQuoted(out, value.m_Name);
  }
  out += '=';
  const std::vector<uint8_t>& data = value.m_Data;
  if (value.m_Type == tSettingsStore::kString && IsPlainText(data)) {
    AppendQuoted(out,
                 std::string_view(reinterpret_cast<const char*>(data.data()), data.size() - 1));
  } else if (value.m_Type == tSettingsStore::kDword && data.size() == 4) {
    char number[16];
    uint32_t dword = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    std::snprintf(number, sizeof number, "dword:%08x", dword);
    out += number;
  } else {
    char prefix[24] = "hex:";
    if (value.m_Type != tSettingsStore::kBinary) {
      std::snprintf(prefix, sizeof prefix, "hex(%x):", value.m_Type);
    }
    out += prefix;
    AppendHexList(out, out.size() - lineStart, data);
  }
  out += '\n';
}

std::string Serialise(const tRegDocument& document) {
  std::string out(kHeader);
  out += "\n\n";
  for (const tRegSection& section : document.m_Sections) {
    out += '[' + section.m_Name + "]\n";
    for (const tRegValue& value : section.m_Values) {
      AppendValue(out, value);
    }
    out += '\n';
  }
  return out;
}

std::string SectionName(std::string_view keyPath) {
  std::string name(kRootName);
  if (!keyPath.empty()) {
    name += '\\';
    name += keyPath;
  }
  return name;
}

// The path without a trailing backslash; nullopt when a component is empty or the path holds a
// line end, which the file couldn't hold.
std::optional<std::string> NormaliseKeyPath(std::string_view path) {
  if (path.empty()) {
    return std::string();
  }
  if (path.back() == '\\') {
    path.remove_suffix(1);
  }
  if (path.empty() || path.front() == '\\' || path.back() == '\\' ||
      path.find("\\\\") != std::string_view::npos ||
      path.find_first_of("\r\n") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(path);
}

// The spelling of a key that exists: it has a section of its own, or a key below it has one.
std::optional<std::string> ExistingKey(const tRegDocument& document, std::string_view name) {
  for (const tRegSection& section : document.m_Sections) {
    std::string_view head = std::string_view(section.m_Name).substr(0, name.size());
    bool whole = section.m_Name.size() == name.size() ||
                 (section.m_Name.size() > name.size() && section.m_Name[name.size()] == '\\');
    if (whole && tCodePage::EqualNoCaseAscii(head, name)) {
      return std::string(head);
    }
  }
  return std::nullopt;
}

// Adds sections for the keys of the path that don't exist yet, spelled after the existing key
// above them. True when something was added.
bool AddKey(tRegDocument& document, std::string_view keyPath) {
  bool added = false;
  std::string spelled = ExistingKey(document, kRootName).value_or(std::string(kRootName));
  while (!keyPath.empty()) {
    size_t end = keyPath.find('\\');
    std::string name = spelled + '\\' + std::string(keyPath.substr(0, end));
    std::optional<std::string> existing = ExistingKey(document, name);
    if (!existing) {
      document.m_Sections.push_back(tRegSection{name, {}});
      added = true;
    }
    spelled = existing.value_or(name);
    keyPath.remove_prefix(end == std::string_view::npos ? keyPath.size() : end + 1);
  }
  return added;
}

bool IsUsableHome(const char* folder) {
  return folder != nullptr && folder[0] != 0;
}

std::string HomeFolder() {
  const char* home = GetEnvironmentValue("HOME");
  if (IsUsableHome(home)) {
    return home;
  }
  const passwd* user = getpwuid(getuid());
  return user != nullptr && IsUsableHome(user->pw_dir) ? user->pw_dir : "";
}

// Makes sure the folder's new entry survives a power loss. Some file systems can't sync a
// folder; the rename is then as safe as they make it.
bool SyncFolder(const std::filesystem::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  bool synced = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return synced;
}

bool WriteAll(int fd, const std::string& text) {
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    return false;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                 std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  return std::fclose(file) == 0 && written;
}

// The store's text; false when it exists but can't be read. A missing one is empty and sets
// missing; a store in memory has a path of "" and its text in memoryText.
bool ReadText(const std::string& path, const std::string& memoryText, std::string& text,
              bool& missing) {
  if (path.empty()) {
    text = memoryText;
    missing = text.empty();
    return true;
  }
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    missing = errno == ENOENT;
    return missing;
  }
  missing = false;
  char chunk[4096];
  size_t count;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    text.append(chunk, count);
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

// The store's document now, and the text it came from.
tLoaded Load(const std::string& path, const std::string& memoryText) {
  tLoaded loaded;
  bool missing = false;
  if (!ReadText(path, memoryText, loaded.m_Text, missing)) {
    loaded.m_State = tLoadState::kUnreadable;
    return loaded;
  }
  if (missing) {
    return loaded;
  }
  std::optional<tRegDocument> document = Parse(loaded.m_Text);
  if (!document) {
    loaded.m_State = tLoadState::kCorrupt;
    return loaded;
  }
  loaded.m_Document = std::move(*document);
  return loaded;
}

}  // namespace

tRegStore::tRegStore(std::string path) : m_Path(std::move(path)) {}

std::string tRegStore::DefaultPath() {
  std::filesystem::path folder;
  const char* config = GetEnvironmentValue("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is to be ignored: it would put the settings wherever the menu
  // happened to start.
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    std::string home = HomeFolder();
    if (home.empty()) {
      return "";
    }
    folder = std::filesystem::path(home) / ".config";
  }
  return (folder / kSettingsFolder / kSettingsFile).string();
}

bool tRegStore::WriteText(const std::string& text) {
  if (m_Path.empty()) {
    m_MemoryText = text;
    return true;
  }
  return ReplaceFile(m_Path, text);
}

// The new text goes to a file of its own beside the target and replaces the target by a rename
// only when it is complete and on disk: a crash at any moment leaves the old file or the new one.
bool tRegStore::ReplaceFile(const std::string& target, const std::string& text) {
  std::filesystem::path path(target);
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return false;
  }
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    return false;
  }
  struct stat old;
  if (stat(target.c_str(), &old) == 0) {
    fchmod(fd, old.st_mode & 07777);  // the user's choice of who may read it stays
  }
  bool replaced = WriteAll(fd, text);
  if (replaced) {
    BeforeRename();
    replaced = std::rename(temporary.c_str(), target.c_str()) == 0;
  }
  if (!replaced) {
    unlink(temporary.c_str());
    return false;
  }
  return SyncFolder(folder);
}

std::optional<tSettingsStore::tKey> tRegStore::CreateKey(const std::string& path) {
  std::optional<std::string> keyPath = NormaliseKeyPath(path);
  if (!keyPath) {
    return std::nullopt;
  }
  tLoaded loaded = Load(m_Path, m_MemoryText);
  if (loaded.m_State == tLoadState::kUnreadable) {
    return std::nullopt;
  }
  // A corrupt file is left for the next SetValue to set aside; the key opens, its reads fail.
  if (loaded.m_State == tLoadState::kCorrupt || !AddKey(loaded.m_Document, *keyPath)) {
    return tKey{*keyPath};
  }
  if (!WriteText(Serialise(loaded.m_Document))) {
    return std::nullopt;
  }
  return tKey{*keyPath};
}

bool tRegStore::QueryValue(const tKey& key, const std::string& name, void* buffer, uint32_t& size) {
  std::optional<std::string> keyPath = NormaliseKeyPath(key.m_Path);
  tLoaded loaded = Load(m_Path, m_MemoryText);
  if (!keyPath || loaded.m_State != tLoadState::kOk) {
    return false;
  }
  tRegSection* section = FindSection(loaded.m_Document, SectionName(*keyPath));
  tRegValue* value = section ? FindValue(*section, name) : nullptr;
  if (value == nullptr) {
    return false;
  }
  uint32_t capacity = size;
  size = static_cast<uint32_t>(value->m_Data.size());
  if (size > capacity) {
    return false;
  }
  if (size > 0) {
    std::memcpy(buffer, value->m_Data.data(), size);
  }
  return true;
}

bool tRegStore::SetValue(const tKey& key, const std::string& name, uint32_t type, const void* data,
                         uint32_t size) {
  // The root holds no values; a name with a line end couldn't be written.
  std::optional<std::string> keyPath = NormaliseKeyPath(key.m_Path);
  if (!keyPath || keyPath->empty() || name.find_first_of("\r\n") != std::string::npos ||
      (data == nullptr && size > 0)) {
    return false;
  }
  tLoaded loaded = Load(m_Path, m_MemoryText);
  if (loaded.m_State == tLoadState::kUnreadable) {
    return false;
  }
  if (loaded.m_State == tLoadState::kCorrupt) {
    // Only a file can be corrupt: the store in memory holds nothing but its own writing.
    if (!ReplaceFile(m_Path + ".bad", loaded.m_Text)) {
      return false;
    }
    loaded.m_Document = tRegDocument();
  }
  // A key known only from the keys below it gets a section of its own to hold the value.
  AddKey(loaded.m_Document, *keyPath);
  std::string spelled = ExistingKey(loaded.m_Document, SectionName(*keyPath)).value();
  tRegSection& section = FindOrAddSection(loaded.m_Document, spelled);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  PutValue(section, tRegValue{name, type, std::vector<uint8_t>(bytes, bytes + size)});
  return WriteText(Serialise(loaded.m_Document));
}
