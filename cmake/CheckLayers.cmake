# Fails when an include in src/ runs from a lower layer to a higher one, or
# when the format layer includes the engine's scene side.
#   cmake -DSOURCE_DIR=<src> -DLAYERS="format;platform;..." -P CheckLayers.cmake
# LAYERS lists the folders from the bottom up; a folder may include its own
# headers and those of the folders before it. The order is kept in one place,
# TANDRIL_LAYERS in src/CMakeLists.txt, which passes it here.
if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayers.cmake needs SOURCE_DIR and LAYERS")
endif()

# Engine headers of the scene side: scene nodes, managers, animators, meshes.
set(format_forbidden_engine "^(irrlicht\\.h|ISceneManager\\.h|ISceneNode.*\\.h|I.*SceneNode\\.h|IMesh.*\\.h|IAnimatedMesh.*\\.h|ISkinnedMesh\\.h|SMesh.*\\.h|SSkinMeshBuffer\\.h|SAnimatedMesh\\.h|ITriangleSelector\\.h|ISceneCollisionManager\\.h|ICameraSceneNode\\.h)$")

set(violations "")
set(rank 0)
foreach(layer IN LISTS LAYERS)
  set(rank_${layer} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

foreach(layer IN LISTS LAYERS)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/[^\"]+\"")
        set(target "${CMAKE_MATCH_1}")
        if(DEFINED rank_${target} AND rank_${target} GREATER rank_${layer})
          list(APPEND violations "${shown}: ${layer} includes the higher layer ${target} (${line})")
        endif()
      elseif(layer STREQUAL "format" AND line MATCHES "#[ \t]*include[ \t]*<([^>/]+)>")
        if(CMAKE_MATCH_1 MATCHES "${format_forbidden_engine}")
          list(APPEND violations "${shown}: the format layer includes the engine's scene side (${line})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Includes against the layer order (${LAYERS}):\n${text}")
endif()
message(STATUS "layers: every include follows ${LAYERS}")
