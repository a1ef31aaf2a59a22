#include "protocol/profile_config.h"

namespace kestrova {

ButtonBinding readButtonBinding(ConstBytes b)
{
    ButtonBinding s;
    readStored(b.first(binding_layout::kSize), s);
    return s;
}

void writeButtonBinding(Bytes b, const ButtonBinding& s) { writeStored(b.first(binding_layout::kSize), s); }

ProfileConfig readProfileConfig(ConstBytes b)
{
    ProfileConfig c;
    readProfileConfig(b, c);
    return c;
}

void readProfileConfig(ConstBytes b, ProfileConfig& into) { readStored(b.first(profile_layout::kSize), into); }

void writeProfileConfig(Bytes b, const ProfileConfig& c) { writeStored(b.first(profile_layout::kSize), c); }

std::vector<std::uint8_t> profileImage(const ProfileConfig& c)
{
    std::vector<std::uint8_t> image(profile_layout::kSize);
    writeProfileConfig(image, c);
    return image;
}

bool sameImage(const ProfileConfig& a, const ProfileConfig& b) { return profileImage(a) == profileImage(b); }

} // namespace kestrova
