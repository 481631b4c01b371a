#include "forms/Runtime.h"

#include <algorithm>

#include "forms/Form.h"

namespace qelvo {

void Runtime::eventHandled() {
    if (!host_) return;
    for (Form* f : forms_)
        if (f->Visible) host_->refresh(*f);
}

void Runtime::cancelDrag() {
    if (dragSource) dragSource->form()->pointer.cancelDrag();
    dragSource = nullptr;
}

void Runtime::unregisterForm(Form* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
}

}  // namespace qelvo
