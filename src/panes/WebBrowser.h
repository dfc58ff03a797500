#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Errors.h"
#include "common/Listeners.h"

namespace heronfarm {

// A page operation that found no document or no such element.
class DocumentError : public AppError {
  public:
    using AppError::AppError;
};

// A failed Navigate, Stop or Refresh.
class BrowserError : public AppError {
  public:
    using AppError::AppError;
};

// How a document operation ended: done, or what was missing (the text of a DocumentError).
struct DocumentOutcome {
    bool done = false;
    std::string missing;

    static DocumentOutcome Done() { return {true, {}}; }
    static DocumentOutcome Missing(std::string what) { return {false, std::move(what)}; }
};
using DocumentAnswer = std::function<void(const DocumentOutcome& outcome)>;

// One browser pane as the program uses it.
class WebBrowser {
  public:
    virtual ~WebBrowser() = default;

    // Returns at once; the page loads in the background.
    virtual void Navigate(const std::string& address) = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    // Empty before the first page; the text that was navigated to while the pane is on that page.
    virtual std::string LocationURL() const = 0;
    virtual bool Busy() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Document operations. Each returns at once and answers once, on the user-interface thread:
    // done, or what was missing. A pane that goes away first drops the answer.
    // Puts the value of the first element with that name or id (the "all" collection).
    virtual void SetNamedInputValue(const std::string& name, const std::string& value,
                                    DocumentAnswer answer) = 0;
    virtual void SetElementValue(const std::string& id, const std::string& value,
                                 DocumentAnswer answer) = 0;
    virtual void FocusElement(const std::string& id, DocumentAnswer answer) = 0;
    virtual void ClickElement(const std::string& id, DocumentAnswer answer) = 0;
    virtual void SetElementHeight(const std::string& id, int pixels, DocumentAnswer answer) = 0;
    virtual void SetElementWidth(const std::string& id, int pixels, DocumentAnswer answer) = 0;
    virtual void SetElementStyleWidth(const std::string& id, int pixels, DocumentAnswer answer) = 0;
    // Done when the page has, for each of `names`, an element with that id or name.
    virtual void FindElements(const std::vector<std::string>& names, DocumentAnswer answer) = 0;

    // Events, delivered on the user-interface thread outside the engine's own callbacks.
    Listeners<const std::string&> statusTextChanged;
    Listeners<> downloadCompleted;
    // The pane's width or height changed.
    Listeners<> resized;
    // A listener may leave `cancel` false, but the pane never opens a window anyway.
    Listeners<bool&> newWindowRequested;
};

}  // namespace heronfarm
