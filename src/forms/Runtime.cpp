/*
 * Redraws the shown forms, cancels the drag through its source's form pointer, and removes a form
 * from the registered list.
 */
#include "forms/Runtime.h"

#include <algorithm>

#include "forms/Form.h"

namespace qelvo {

void WindowHost::refreshShown(const std::vector<Form*>& forms) {
    for (Form* f : forms)
        if (f->Visible) refresh(*f);
}

void Runtime::cancelDrag() {
    if (dragSource) dragSource->form()->pointer.cancelDrag();
    dragSource = nullptr;
}

void Runtime::unregisterForm(Form* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
}

}  // namespace qelvo
