#pragma once

#include <string>

// Whether the program may create files in this folder (UTF-8 path).
bool FolderIsWritable(const std::string& folder);
