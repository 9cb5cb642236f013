#pragma once

#include "tests/support/CliSandbox.h"
#include "tests/support/TestFiles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Helpers of the end-to-end runs (the sandbox is tests/support/CliSandbox.h).

// Every regular file under a folder (names relative to it) with its bytes;
// hidden files (the phone's lock and temporary files) are left out.
std::map<std::string, Bytes> Snapshot(const std::filesystem::path& folder);

// The same with the creation time of every backup manifest blanked, so that
// backups of the same slots made at different times compare equal.
std::map<std::string, Bytes> SnapshotBesideTime(const std::filesystem::path& folder);

// A sanitizer's report in a run's standard error, or "" when there is none.
std::string SanitizerReport(const std::string& err);

// Bytes that look like a program image: a UFIF header with `tag` and `name`,
// then a body that does not end in C0 46.
Bytes ProgramImage(uint32_t tag, const std::string& name, size_t size, uint8_t seed);
