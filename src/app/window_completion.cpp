#include "app/vexal_window.h"
#include "panels/completion_controller.h"

// Code completion works on the shown sheet's editor; what it needs of the
// window beyond the editor is the library and the calculation.
void TfrmVexal::createCompletion() {
    FCompletion = std::make_unique<CompletionController>(*this, *FLibrary, this);
    FCompletion->onLoadLibrary = [this] { buildLibrary(); };
    FCompletion->onInsertLibraryItem = [this](TVLibInfo* node) { InsertLibraryItem(node); };
    FCompletion->onInserted = [this] { recalcAfterCommand(); };
    FCompletion->onClosed = [this] { showCaretStatus(); };
}
