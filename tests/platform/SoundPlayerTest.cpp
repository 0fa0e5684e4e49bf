/*
 * Checks that playSoundFile returns false for an empty name, a blank one and a missing file.
 */
#include "platform/SoundPlayer.h"

#include <gtest/gtest.h>

using namespace kardeno;

TEST(SoundPlayer, NothingIsPlayedForAnEmptyOrMissingName)
{
    EXPECT_FALSE(playSoundFile(QString()));
    EXPECT_FALSE(playSoundFile(QStringLiteral("   ")));
    EXPECT_FALSE(playSoundFile(QStringLiteral("/nonexistent/klingel.wav")));
}
