/*
 * Turns an answer of InitGBPMode into a readable line, adding a meaning only for the answers it
 * knows.
 */
#include "phonelink/InitAnswer.h"

std::string InitAnswerMeaning(int32_t answer) {
    switch (answer) {
    case -1:
        return "the link refused to open a session";
    case -2:
        return "no phone on that port";
    case kPhoneBusyAnswer:
        return "the phone is busy with another session";
    case -4:
        return "phone.ini unreadable";
    case -8:
        return "the phone's folder cannot be read or written";
    default:
        return "";
    }
}

std::string InitAnswerLine(int32_t answer) {
    const std::string meaning = InitAnswerMeaning(answer);
    // An unknown answer drops the colon part. For example, -2 gives "The phone link library
    // answered -2: no phone on that port." and -7 gives "The phone link library answered -7."
    return "The phone link library answered " + std::to_string(answer) +
           (meaning.empty() ? "" : ": " + meaning) + ".";
}
