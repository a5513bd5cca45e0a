// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/document.h"

#include "core/elements/connector.h"

namespace kelvo {

TDocument::TDocument() = default;
TDocument::~TDocument() = default;

namespace detail {
TDocument MainDocumentObject;
constinit thread_local TDocument* CurrentDocumentOfThread = &MainDocumentObject;
constinit thread_local TProcessEpoch* CurrentProcessEpoch = &MainDocumentObject.Epoch;
} // namespace detail

void SetCurrentDocument(TDocument* Document) {
    TDocument& D = Document ? *Document : MainDocument();
    detail::CurrentDocumentOfThread = &D;
    detail::CurrentProcessEpoch = &D.Epoch;
}

TUseDocument::TUseDocument(TDocument& Document) : FOld(detail::CurrentDocumentOfThread) {
    SetCurrentDocument(&Document);
}

TUseDocument::~TUseDocument() {
    SetCurrentDocument(FOld);
}

} // namespace kelvo
