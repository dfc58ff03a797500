#pragma once

#include <functional>
#include <string>

#include "common/Errors.h"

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

    // Document operations; each throws DocumentError naming what was missing.
    // Puts the value of the first element with that name or id (the "all" collection).
    virtual void SetNamedInputValue(const std::string& name, const std::string& value) = 0;
    virtual void SetElementValue(const std::string& id, const std::string& value) = 0;
    virtual void FocusElement(const std::string& id) = 0;
    virtual void ClickElement(const std::string& id) = 0;
    virtual void SetElementHeight(const std::string& id, int pixels) = 0;
    virtual void SetElementWidth(const std::string& id, int pixels) = 0;
    virtual void SetElementStyleWidth(const std::string& id, int pixels) = 0;

    // Events, delivered on the user-interface thread outside the engine's own callbacks.
    std::function<void(const std::string& text)> onStatusTextChange;
    std::function<void()> onDownloadComplete;
    // The handler may leave `cancel` false, but the pane never opens a window anyway.
    std::function<void(bool& cancel)> onNewWindow;
};

}  // namespace heronfarm
