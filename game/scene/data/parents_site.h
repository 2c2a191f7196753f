// The maker's web site behind the parents' gate: a setting, opened only as an http(s) address.
#pragma once

#include <string>

// The game's own site unless a valid address was set.
const std::string& parentsSiteAddress();
// Takes the address when it is a plain http or https address with a host; otherwise prints one
// line, keeps the address in use and returns false.
bool setParentsSiteAddress(const std::string& url);
// True for "http://host..." or "https://host..." without spaces or control characters.
bool isWebAddress(const std::string& url);
// Opens the site in the desktop's browser (the engine runs the opener directly, never a shell).
void openParentsSite();
