#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "panes/WebBrowser.h"

namespace heronfarm::testing {

// A pane whose pages load at once. Every call is logged as "<name>:<operation>[ <argument>]" into a
// log that several panes may share, so tests can check the order across panes.
class FakeWebBrowser final : public WebBrowser {
  public:
    FakeWebBrowser(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}

    void Navigate(const std::string& address) override {
        Log("Navigate " + address);
        if (failingNavigates > 0) {
            --failingNavigates;
            throw BrowserError("navigation failed");
        }
        location = address;
    }
    void Stop() override { Log("Stop"); }
    void Refresh() override { Log("Refresh"); }
    std::string LocationURL() const override { return location; }
    bool Busy() const override { return busy; }
    int Width() const override { return width; }
    int Height() const override { return height; }

    void SetNamedInputValue(const std::string& name, const std::string& value) override {
        Element(name)["value"] = value;
    }
    void SetElementValue(const std::string& id, const std::string& value) override {
        Element(id)["value"] = value;
    }
    void FocusElement(const std::string& id) override {
        Element(id);
        focused = id;
    }
    void ClickElement(const std::string& id) override { Element(id)["clicks"] += "x"; }
    void SetElementHeight(const std::string& id, int pixels) override {
        Element(id)["height"] = std::to_string(pixels);
    }
    void SetElementWidth(const std::string& id, int pixels) override {
        Element(id)["width"] = std::to_string(pixels);
    }
    void SetElementStyleWidth(const std::string& id, int pixels) override {
        Element(id)["style.width"] = std::to_string(pixels);
    }

    std::string location;
    bool busy = false;
    int width = 918;
    int height = 637;
    int failingNavigates = 0;
    std::set<std::string> presentElements;  // ids (and names) the current page has
    std::map<std::string, std::map<std::string, std::string>> elements;
    std::string focused;

  private:
    void Log(const std::string& entry) { log_.push_back(name_ + ":" + entry); }
    std::map<std::string, std::string>& Element(const std::string& id) {
        if (!presentElements.count(id))
            throw DocumentError("The page has no element \"" + id + "\"");
        return elements[id];
    }

    std::string name_;
    std::vector<std::string>& log_;
};

}  // namespace heronfarm::testing
