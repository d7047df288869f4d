#pragma once

// The error log's file on the machine: it holds the latest message only, each one replacing the
// one before, followed by a line end.
class tLogFile {
 public:
  // Writes the message to the file at path; nothing when the path is empty or names no file the
  // log may write. A symlink in the log's place is never followed, a FIFO never waited on, and a
  // new log is the user's alone. A failed write is told on the debugger output.
  static void Write(const char* path, const char* text);
};
