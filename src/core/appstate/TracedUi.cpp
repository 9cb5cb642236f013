/*
 * Passes each message call on to the wrapped Ui after noting its text and caption in the trace, so
 * the trace records it first.
 */
#include "appstate/TracedUi.h"

#include "common/Texts.h"
#include "phonelink/PhoneTrace.h"

void TracedUi::showMessage(const std::string& text, MessageKind kind) {
    trace_.noteMessage(text, MessageCaption(kind));
    inner_.showMessage(text, kind);
}

void TracedUi::showError(const std::string& text) {
    trace_.noteMessage(text, kStandardErrorCaption);
    inner_.showError(text);
}
