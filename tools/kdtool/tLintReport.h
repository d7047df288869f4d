#pragma once

#include <string>
#include <string_view>

// The findings of a disc check, printed on standard output as they come, one line each:
// "error: WHERE: WHAT" or "warning: WHERE: WHAT".
class tLintReport {
 public:
  void Error(std::string_view where, std::string_view what);
  void Warning(std::string_view where, std::string_view what);

  bool HasError() const { return m_Errors > 0; }

 private:
  static void Print(const char* severity, std::string_view where, std::string_view what);

  int m_Errors = 0;
};
