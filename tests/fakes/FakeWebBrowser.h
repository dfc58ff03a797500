/*
 * Navigate logs the address, then either throws while `failingNavigates` counts down or sets
 * `location`. Only Navigate, Stop and Refresh write to the log. Each element operation goes
 * through Operate, which wraps the change and its answer in one closure; FindElements builds its
 * own. With `holdAnswers` off, the closure runs at once; otherwise it waits in `held_` for
 * AnswerHeld. Presence in `presentElements` is checked when the closure runs, not when it was
 * queued.
 */
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "panes/WebBrowser.h"

namespace heronfarm::testing {

// A pane whose pages load at once. Every call is logged as "<name>:<operation>[ <argument>]" into a
// log that several panes may share, so tests can check the order across panes. Document
// operations act and answer at once; with `holdAnswers` set they wait until the test lets them.
class FakeWebBrowser final : public WebBrowser {
  public:
    // The log is kept by reference and must outlive the pane. Panes sharing one vector interleave
    // their entries in call order.
    FakeWebBrowser(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}

    void Navigate(const std::string& address) override {
        Log("Navigate " + address);
        // The entry is logged before the throw, so a failed navigation still appears, and
        // `location` keeps its old value.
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

    void SetNamedInputValue(const std::string& name, const std::string& value,
                            DocumentAnswer answer) override {
        Operate(
            name, [=](auto& e) { e["value"] = value; }, std::move(answer));
    }
    void SetElementValue(const std::string& id, const std::string& value,
                         DocumentAnswer answer) override {
        Operate(
            id, [=](auto& e) { e["value"] = value; }, std::move(answer));
    }
    void FocusElement(const std::string& id, DocumentAnswer answer) override {
        // One `focused` field serves every id, and it changes only when the element is present.
        Operate(
            id, [=, this](auto&) { focused = id; }, std::move(answer));
    }
    void ClickElement(const std::string& id, DocumentAnswer answer) override {
        // Each click appends "x", starting from the empty string the map inserts, so the length of
        // "clicks" is the click count.
        Operate(
            id, [](auto& e) { e["clicks"] += "x"; }, std::move(answer));
    }
    void SetElementHeight(const std::string& id, int pixels, DocumentAnswer answer) override {
        Operate(
            id, [=](auto& e) { e["height"] = std::to_string(pixels); }, std::move(answer));
    }
    void SetElementWidth(const std::string& id, int pixels, DocumentAnswer answer) override {
        Operate(
            id, [=](auto& e) { e["width"] = std::to_string(pixels); }, std::move(answer));
    }
    void SetElementStyleWidth(const std::string& id, int pixels, DocumentAnswer answer) override {
        Operate(
            id, [=](auto& e) { e["style.width"] = std::to_string(pixels); }, std::move(answer));
    }

    void FindElements(const std::vector<std::string>& names, DocumentAnswer answer) override {
        // `names` is copied so that a held query does not depend on the caller's vector.
        auto operation = [this, names, answer = std::move(answer)] {
            for (const std::string& name : names) {
                // Stops at the first missing name and reports only that one; an empty list answers
                // Done.
                if (!presentElements.count(name)) {
                    answer(DocumentOutcome::Missing("The page has no element \"" + name + "\""));
                    return;
                }
            }
            answer(DocumentOutcome::Done());
        };
        if (holdAnswers) {
            held_.push_back(std::move(operation));
            return;
        }
        operation();
    }

    // Lets the held operations act and answer, in order, those they lead to included.
    void AnswerHeld() {
        // The loop runs until the queue is empty, not over a snapshot, so operations queued by
        // answers also run in this call. Each operation leaves the queue before it runs, so a push
        // made inside it is safe.
        while (!held_.empty()) {
            auto operation = std::move(held_.front());
            held_.erase(held_.begin());
            operation();
        }
    }
    std::size_t HeldCount() const { return held_.size(); }

    std::string location;
    bool busy = false;
    int width = 918;
    int height = 637;
    int failingNavigates = 0;
    std::set<std::string> presentElements;  // ids (and names) the current page has
    // Maps element id to attribute to value. Entries appear on the first change, even for ids that
    // had none before.
    std::map<std::string, std::map<std::string, std::string>> elements;
    std::string focused;
    bool holdAnswers = false;

  private:
    using Element = std::map<std::string, std::string>;
    // Acts on the element when the page has it, then answers.
    void Operate(const std::string& id, std::function<void(Element&)> act, DocumentAnswer answer) {
        auto operation = [this, id, act = std::move(act), answer = std::move(answer)] {
            // Presence is read now, so a test may add an element while the operation is held.
            if (!presentElements.count(id)) {
                answer(DocumentOutcome::Missing("The page has no element \"" + id + "\""));
                return;
            }
            act(elements[id]);
            answer(DocumentOutcome::Done());
        };
        if (holdAnswers) {
            held_.push_back(std::move(operation));
            return;
        }
        operation();
    }

    // Prefixes the pane's name and a colon, as in "main:Stop".
    void Log(const std::string& entry) { log_.push_back(name_ + ":" + entry); }

    std::string name_;
    std::vector<std::string>& log_;
    std::vector<std::function<void()>> held_;
};

}  // namespace heronfarm::testing
