/*
 * Gives hazards two ways to recognise the player, by layer or by an IPlayer among the collider's
 * parents, and one way to hurt it.
 */
#include "game/stage/DynamicObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/actors/Game.h"
#include "game/actors/IPlayer.h"
#include "game/data/Const.h"

void DynamicObstacle::HurtPlayer() const {
  Game* game = Game::Instance();
  // Damage goes to the current game's player; without one, nothing happens.
  if (IPlayer* mech = game ? game->player() : nullptr) mech->DoDamage(Damage(), DamageType::Melee);
}

bool DynamicObstacle::OnPlayerLayer(const engine::Collider& other) {
  return other.gameObject().layer() == Const::LAYER_PLAYER;
}

bool DynamicObstacle::IsPlayer(const engine::Collider& other) { return other.GetComponentInParent<IPlayer>() != nullptr; }
