#pragma once

#include <cstdint>
#include <string>

// InitGBPMode's answer while another session holds the phone.
inline constexpr int32_t kPhoneBusyAnswer = -3;

// What an answer of InitGBPMode other than 0 means, as the virtual phone
// documents its answers ("no phone on that port"); empty for any other.
std::string InitAnswerMeaning(int32_t answer);

// The line that explains "Can't Init GPB Mode":
// "The phone link library answered -2: no phone on that port."
std::string InitAnswerLine(int32_t answer);
