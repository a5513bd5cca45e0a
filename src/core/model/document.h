// SPDX-License-Identifier: GPL-3.0-or-later
// A document: everything that makes one scheme (its elements, layers, the wire and bus in hand,
// the delete list, the file version, the pass plan, the area index, the pass history and the undo
// stack). Each thread works on its current document, the main one unless a TUseDocument says
// otherwise; the old global names (Scheme, Layers, DeleteList, ...) stand for parts of it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/geometry/area_index.h"
#include "core/model/command_stack.h"
#include "core/model/item.h"
#include "core/model/task.h"
#include "core/simulation/history.h"

namespace kelvo {

class TConnector;
class TBus;
class TEdit;

using TScheme = std::vector<std::unique_ptr<TItem>>;

enum TConnectFrom : int32_t { FromInput = 0, FromOutput = 1 };

class TDocument {
  public:
    TDocument();
    ~TDocument();
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    TScheme Elements;
    std::array<TItemsIndexes, 4> Layers;
    // The wire being drawn with the mouse (not among the elements) and the end it started from.
    std::unique_ptr<TConnector> NewConnector;
    TConnectFrom ConnectFrom = FromOutput;
    // The bus being drawn with the mouse, one of the elements (not owned here); nullptr when none.
    TBus* NewBus = nullptr;
    TItemsIndexes DeleteList;
    bool Changed = false;
    std::string FileVersion;
    // The task the scheme was handed out with, if any (its fixed elements are marked on them).
    TTask Task;

    // What a pass keeps between passes: the epoch of the elements' states, the structure version
    // the plan was built for, whether pin values were written outside a pass, and the plan itself
    // (pass.cpp's, opaque here).
    TProcessEpoch Epoch;
    uint64_t StructureVersion = 1;
    bool ValuesWrittenOutside = true;
    std::shared_ptr<void> PassPlan;
    uint64_t GeometryVersion = 0;
    TAreaIndex Area;
    THistory History;
    TCommandStack Commands;
    // The innermost edit open on the document (edit.h); nullptr when none.
    TEdit* OpenEdit = nullptr;
    // The check after the last edit's commit (edit.h): "Ok" or what differed.
    std::string LastEditCheck = "Ok";
};

namespace detail {
// Named here so that references to its parts are bound before any code runs; use MainDocument().
extern TDocument MainDocumentObject;
extern constinit thread_local TDocument* CurrentDocumentOfThread;
} // namespace detail

// The document of the editor and the runner; current on every thread until told otherwise.
inline TDocument& MainDocument() {
    return detail::MainDocumentObject;
}

// The document the calling thread works on.
inline TDocument& CurrentDocument() {
    return *detail::CurrentDocumentOfThread;
}

// Makes Document the calling thread's current document for its lifetime (loops split among
// threads carry it to their parts).
class TUseDocument {
  public:
    explicit TUseDocument(TDocument& Document);
    ~TUseDocument();
    TUseDocument(const TUseDocument&) = delete;
    TUseDocument& operator=(const TUseDocument&) = delete;

  private:
    TDocument* FOld;
};

// Sets the calling thread's current document (nullptr: the main one); TUseDocument is the scoped
// way.
void SetCurrentDocument(TDocument* Document);

template <class T>
concept Container = requires(T& X) {
    X.begin();
    X.size();
};

template <class T>
concept ExplicitlyBool = std::is_class_v<T> && std::is_constructible_v<bool, T&>;

// A global name for one part of the current document: reads, assigns and iterates as that part
// would, on whichever document is current where it is used.
template <auto Member> class TDocumentPart {
  public:
    using T = std::remove_reference_t<decltype(std::declval<TDocument&>().*Member)>;
    static T& Get() { return CurrentDocument().*Member; }
    operator T&() const& { return Get(); }
    // std::move(NewConnector) moves the part itself.
    operator T&&() const&& { return std::move(Get()); }
    T& operator=(T V) const { return Get() = std::move(V); }
    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return Get();
        else if constexpr (requires(T & X) { X.operator->(); })
            return Get().operator->();
        else
            return &Get();
    }
    template <class I> decltype(auto) operator[](I&& Index) const { return Get()[std::forward<I>(Index)]; }
    // For a part that converts to bool only explicitly (the wire in hand).
    explicit operator bool() const requires ExplicitlyBool<T> { return static_cast<bool>(Get()); }
    decltype(auto) operator*() const { return *Get(); }
    template <class I> decltype(auto) at(I&& Index) const { return Get().at(std::forward<I>(Index)); }
    // Only what the part has: gtest and the like probe for containers.
    auto begin() const requires Container<T> { return Get().begin(); }
    auto end() const requires Container<T> { return Get().end(); }
    auto rbegin() const requires Container<T> { return Get().rbegin(); }
    auto rend() const requires Container<T> { return Get().rend(); }
    auto size() const requires Container<T> { return Get().size(); }
    bool empty() const requires Container<T> { return Get().empty(); }
    auto data() const requires Container<T> { return Get().data(); }
    decltype(auto) front() const { return Get().front(); }
    decltype(auto) back() const { return Get().back(); }
    void clear() const { Get().clear(); }
    template <class... A> decltype(auto) push_back(A&&... Args) const {
        return Get().push_back(std::forward<A>(Args)...);
    }
    template <class... A> decltype(auto) emplace_back(A&&... Args) const {
        return Get().emplace_back(std::forward<A>(Args)...);
    }
    void pop_back() const { Get().pop_back(); }
    template <class... A> decltype(auto) insert(A&&... Args) const {
        return Get().insert(std::forward<A>(Args)...);
    }
    template <class... A> decltype(auto) erase(A&&... Args) const {
        return Get().erase(std::forward<A>(Args)...);
    }
    template <class... A> void resize(A&&... Args) const { Get().resize(std::forward<A>(Args)...); }
    void reserve(size_t N) const { Get().reserve(N); }
    auto get() const { return Get().get(); }
    auto release() const { return Get().release(); }
    template <class... A> void reset(A&&... Args) const { Get().reset(std::forward<A>(Args)...); }
    auto c_str() const { return Get().c_str(); }
};

template <auto M, class U> bool operator==(const TDocumentPart<M>& A, const U& B) {
    return A.Get() == B;
}
template <auto M, class U> auto operator<=>(const TDocumentPart<M>& A, const U& B) {
    return A.Get() <=> B;
}

// The old global names.
inline constexpr TDocumentPart<&TDocument::Elements> Scheme{};
inline constexpr TDocumentPart<&TDocument::Layers> Layers{};
inline constexpr TDocumentPart<&TDocument::NewConnector> NewConnector{};
inline constexpr TDocumentPart<&TDocument::ConnectFrom> ConnectFrom{};
inline constexpr TDocumentPart<&TDocument::NewBus> NewBus{};
inline constexpr TDocumentPart<&TDocument::DeleteList> DeleteList{};
inline constexpr TDocumentPart<&TDocument::Changed> SchemeChanged{};
inline constexpr TDocumentPart<&TDocument::FileVersion> FileVersion{};

} // namespace kelvo
