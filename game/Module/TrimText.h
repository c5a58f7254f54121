#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The line format of dialog and intro text assets: lines separated by asterisks.
class TrimText {
  public:
    /// Splits at every asterisk (with the blanks after it), drops pieces that are empty or only
    /// blanks and trims the others; text before the first asterisk is a line too.
    static std::vector<std::string> GetArrayString(std::string_view _text);
};
