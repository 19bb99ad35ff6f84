// Which renderer the window keeps, from the OpenGL driver's own name.

#include <gtest/gtest.h>

#include "engine/sdl/RendererChoice.h"

namespace {

using engine::sdl::RendererChoice;

// An explicit request is returned whatever the driver is called. Only AUTO looks at the name,
// ignoring letter case, and an empty name gives ACCELERATED.
TEST(RendererChoiceTest, AutoTakesSoftwareOnlyForAnOpenGlDriverThatRastersOnTheProcessor) {
    struct Case {
        const char* Name;
        RendererChoice Asked;
        const char* GlRenderer;
        RendererChoice Kept;
    };
    // The two swrast rows need separate matches, since "Software Rasterizer" does not contain
    // "swrast". "Mesa" stands in front of both a software and a hardware name here, so that word
    // cannot decide the choice.
    const Case cases[] = {
        {"llvmpipe", RendererChoice::AUTO, "llvmpipe (LLVM 15.0.6, 256 bits)",
         RendererChoice::SOFTWARE},
        {"softpipe", RendererChoice::AUTO, "softpipe", RendererChoice::SOFTWARE},
        {"swrast by name", RendererChoice::AUTO, "Mesa swrast", RendererChoice::SOFTWARE},
        {"swrast as it names itself", RendererChoice::AUTO, "Software Rasterizer",
         RendererChoice::SOFTWARE},
        {"any case", RendererChoice::AUTO, "LLVMPIPE", RendererChoice::SOFTWARE},
        {"a real GPU", RendererChoice::AUTO, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
         RendererChoice::ACCELERATED},
        {"another GPU", RendererChoice::AUTO, "NVIDIA GeForce GTX 1060/PCIe/SSE2",
         RendererChoice::ACCELERATED},
        {"not OpenGL, or its name unknown", RendererChoice::AUTO, "", RendererChoice::ACCELERATED},
        {"accelerated asked, even on llvmpipe", RendererChoice::ACCELERATED, "llvmpipe",
         RendererChoice::ACCELERATED},
        {"software asked, even on a GPU", RendererChoice::SOFTWARE, "NVIDIA GeForce GTX 1060",
         RendererChoice::SOFTWARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(engine::sdl::ResolveRendererChoice(c.Asked, c.GlRenderer), c.Kept);
    }
}

TEST(RendererChoiceTest, ReadsTheThreeNamesAndNothingElse) {
    EXPECT_EQ(engine::sdl::ParseRendererChoice("auto"), RendererChoice::AUTO);
    EXPECT_EQ(engine::sdl::ParseRendererChoice("accelerated"), RendererChoice::ACCELERATED);
    EXPECT_EQ(engine::sdl::ParseRendererChoice("software"), RendererChoice::SOFTWARE);
    // Parsing is exact, unlike the match on driver names: a capital letter, a trailing space or a
    // shortened word is refused. The empty result lets a caller tell a mistyped name from a real
    // request for AUTO.
    for (const char* bad : {"", "Auto", "gpu", "opengl", "software ", "soft"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::sdl::ParseRendererChoice(bad).has_value());
    }
}

}  // namespace
