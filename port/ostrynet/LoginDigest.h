// The password forms of the second login stage, chosen by the authority type the device names
// in its challenge (compared without regard to case; empty means the default digest).
#pragma once

#include <optional>
#include <string>

namespace ostrynet {

// Nothing for an authority type the client does not know.
std::optional<std::string> LoginPasswordForm(const std::string& authority, const std::string& user,
                                             const std::string& password, const std::string& realm,
                                             const std::string& random);

std::string Base64Encode(const std::string& bytes);

}  // namespace ostrynet
