#pragma once

class ConnectionStatus;

namespace game {

// The connection monitor's overlay: a canvas above everything with one full-screen screen per
// CSSreen (new version, not connected, maintenance, debug text, other login, account exists,
// banned), hidden at first. Made under the monitor's object, so it lives as long as the monitor.
void BuildBlockingScreens(ConnectionStatus& monitor);

}  // namespace game
