// The program starts the GIF engine before its window exists; so do these tests.
#include <gtest/gtest.h>

#include "gif/GIFImage.h"

namespace {

class TGifEngine : public ::testing::Environment {
public:
    void SetUp() override { gif::StartUp(); }
    void TearDown() override { gif::ShutDown(); }
};

[[maybe_unused]] const ::testing::Environment* const kEngine =
    ::testing::AddGlobalTestEnvironment(new TGifEngine);

}  // namespace
