#pragma once

// The value of an environment variable, or null when it is not set.
const char* GetEnvironmentValue(const char* name);
