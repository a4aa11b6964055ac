#pragma once

#include <string>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"

namespace engine::nav {

// Detour data of one baked tile. Freed with the object unless Release hands it to a mesh.
class TileData {
 public:
  TileData() = default;
  TileData(unsigned char* data, int size, int polygonCount)
      : data_(data), size_(size), polygonCount_(polygonCount) {}
  ~TileData();
  TileData(TileData&& other) noexcept;
  TileData& operator=(TileData&& other) noexcept;
  TileData(const TileData&) = delete;
  TileData& operator=(const TileData&) = delete;

  bool empty() const { return data_ == nullptr; }
  int size() const { return size_; }
  int polygonCount() const { return polygonCount_; }
  unsigned char* Release();

 private:
  unsigned char* data_ = nullptr;
  int size_ = 0;
  int polygonCount_ = 0;
};

struct TileBakeResult {
  TileData data;      // empty when the tile has no walkable floor
  std::string error;  // set when the bake failed
};

// Runs Recast over the triangles of one tile (its own area plus a border) and turns the
// walkable result into Detour tile data. Bake is thread-safe: each call has its own state.
class NavTileBaker {
 public:
  // `vertices` holds x, y, z per vertex; `origin` is the low corner of the source triangles'
  // box (the tile grid starts there) and maxY their top.
  NavTileBaker(const NavMeshBuildSettings& settings, const std::vector<float>& vertices,
               const float origin[3], float maxY);

  float tileWorldSize() const;
  // Border cells around a tile: the triangles within this distance of it take part.
  float borderWorldSize() const;

  // `triangles` holds three vertex indices per triangle, `walkable` one flag per triangle.
  TileBakeResult Bake(int tileX, int tileZ, const std::vector<int>& triangles,
                      const std::vector<unsigned char>& walkable) const;

 private:
  NavMeshBuildSettings settings_;
  const std::vector<float>& vertices_;
  float origin_[3];
  float maxY_;
  int walkableHeight_;
  int walkableClimb_;
  int walkableRadius_;
  int borderSize_;
};

}  // namespace engine::nav
