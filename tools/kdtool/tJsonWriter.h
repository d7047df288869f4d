#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds one JSON document in a string, two spaces of indent a level, so that a disc author can
// read it as well as a script. Texts handed in are UTF-8; the writer escapes them and keeps the
// commas, but leaves the nesting to its caller.
class tJsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // The name of the next member of the open object.
  void Key(std::string_view name);
  void String(std::string_view utf8);
  void Bool(bool value);
  void Number(int64_t value);
  // A number that may have a fraction, in the fewest digits that read back as the same value
  // and without a point when it is whole: 10, 29.97002997002997. JSON has no infinity and no
  // "not a number"; those are written as null.
  void Real(double value);

  // The document so far, ended by a line end.
  std::string Text() const { return m_Text + "\n"; }

  // The text as a JSON string body: quote, backslash and the controls below 0x20 escaped,
  // everything else as it stands.
  static void AppendEscaped(std::string& out, std::string_view text);

 private:
  void Open(char bracket);
  void Close(char bracket);
  // The comma and line break a new member or element needs; nothing right after a key.
  void BeginValue();
  void NewLine();

  std::string m_Text;
  // One entry per open object or array: whether it holds anything yet.
  std::vector<bool> m_Filled;
  bool m_AfterKey = false;
};
