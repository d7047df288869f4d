#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Builds one JSON document, two spaces of indent a level, so that a disc author can read it as
// well as a script. Texts handed in are UTF-8; a byte that is no part of UTF-8 becomes U+FFFD,
// so that every reader takes the document. The members of an object keep the order they were
// given in; the nesting is the caller's to keep.
class tJsonWriter {
 public:
  tJsonWriter();
  ~tJsonWriter();
  tJsonWriter(const tJsonWriter&) = delete;
  tJsonWriter& operator=(const tJsonWriter&) = delete;

  void BeginObject();
  void EndObject() { Close(); }
  void BeginArray();
  void EndArray() { Close(); }

  // The name of the next member of the open object.
  void Key(std::string_view name);
  void String(std::string_view utf8);
  void Bool(bool value);
  void Number(int64_t value);
  // A number that may have a fraction, in the fewest digits that read back as the same value
  // and without a point when it is whole: 10, 29.97002997002997. JSON has no infinity and no
  // "not a number"; those are written as null.
  void Real(double value);

  // The document, ended by a line end.
  std::string Text() const;

 private:
  struct tDocument;

  void Close();

  std::unique_ptr<tDocument> m_pDocument;
};
