#pragma once

// The debugger output of the system: standard error here, written as it stands.
void OutputDebugText(const char* text);
