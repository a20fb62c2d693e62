#pragma once

// The game's pictures to share: the board's challenge and the score board write the one
// picture file in the cache folder, each with its own subject and text.

#include <string_view>

namespace zk {

inline constexpr std::string_view kPictureFileName = "shared img.png";

// What the player reads when the picture could not be made or saved.
inline constexpr std::string_view kPictureFailedMessage = "The picture could not be saved";

inline constexpr std::string_view kChallengeSubject = "Solve This If You Can";
inline constexpr std::string_view kChallengeText =
    "@Zerkamo4You - To my genius friends, Solve and open the Zerkamo";

inline constexpr std::string_view kScoreSubject = "My Score of Zerkamo";
inline constexpr std::string_view kScoreText =
    "@Zerkamo4You This is my score in Zerkamo. What's your score.";

}  // namespace zk
