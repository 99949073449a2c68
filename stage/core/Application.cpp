/*
 * Keeps the application constructed last reachable from anywhere.
 */
#include "stage/core/Application.h"

namespace stage {
namespace {
Application* instance = nullptr;
}  // namespace

Application::Application() { instance = this; }

Application::~Application() {
    // A newer application may hold the slot; it must stay registered.
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() { return instance; }

}  // namespace stage
