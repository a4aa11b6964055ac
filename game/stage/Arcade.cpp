/*
 * Logs the name of each collider that enters the trigger.
 */
#include "game/stage/Arcade.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"

void Arcade::OnTriggerEnter(engine::Collider& other) { engine::Debug::Log("OnTriggerEnter " + other.name()); }
