#pragma once
// A gameplay test drawn in a real window (run under xvfb-run): the window, the scene renderer and
// the UI renderer, opened before the gameplay scene loads so the screen has the window's size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/TextMetrics.h"
#include "tests/support/GameplayScene.h"

namespace grocer::testing {

class WindowedGameplayTest : public GameplayTest {
 protected:
  /// Skips the test without a display; call through ASSERT_NO_FATAL_FAILURE.
  void OpenWindow() {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    std::string error;
    engine::Window::Settings settings;
    settings.vsync = false;
    window = engine::Window::Open(settings, error);
    ASSERT_TRUE(window) << error;
    renderer = engine::Renderer::Create(*engine, error);
    ASSERT_TRUE(renderer) << error;
    ui = engine::UiRenderer::Create(*engine, error);
    ASSERT_TRUE(ui) << error;
    ASSERT_TRUE(engine->RequireService<engine::TextMetrics>().hasFont()) << "fonts-noto-core or fonts-dejavu-core";
    window->PumpEvents(*engine);
    engine->device().screenWidth = window->pixelWidth();
    engine->device().screenHeight = window->pixelHeight();
  }
  void TearDown() override {
    ui.reset();
    renderer.reset();
    window.reset();
    engine.reset();
  }

  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::UiRenderer> ui;
};

}  // namespace grocer::testing
