#pragma once

#include <string>

namespace heronfarm {

enum class DialogIcon { Error, Information, Warning, Question };
enum class DialogButtons { Ok, OkCancel, YesNo };
enum class DialogAnswer { Ok, Cancel, Yes, No };

// Message boxes. Texts are UTF-8; "\r\n" in a text is a line break.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual DialogAnswer ShowMessage(const std::string& text, const std::string& caption,
                                     DialogIcon icon, DialogButtons buttons) = 0;
};

}  // namespace heronfarm
