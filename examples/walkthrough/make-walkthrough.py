#!/usr/bin/env python3
"""Writes walkthrough.json: a hall with a wall, stairs to an upper floor and a
walking character, and walkthrough-input.json, a scripted visit: walk into the
wall, look about, strafe past the wall's end and climb the stairs."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CHARACTER = "/usr/share/games/minetest/games/minetest_game/mods/player_api/models/character.b3d"

# (min, max, colour): the ground floor (top at y = 0), the wall across
# z = 100..110 for x up to 40, five steps of 4 up to the upper floor (y = 20).
BOXES = [((-200, -10, -200), (200, 0, 400), "#FF807060"),
         ((-200, 0, 100), (40, 100, 110), "#FFC0A080")]
BOXES += [((50, 0, 120 + 10 * i), (150, 4 * (i + 1), 400), "#FF6080A0") for i in range(5)]

FACES = [((0, 0, -1), [(0, 0, 0), (0, 1, 0), (1, 1, 0), (1, 0, 0)]),
         ((0, 0, 1), [(1, 0, 1), (1, 1, 1), (0, 1, 1), (0, 0, 1)]),
         ((-1, 0, 0), [(0, 0, 1), (0, 1, 1), (0, 1, 0), (0, 0, 0)]),
         ((1, 0, 0), [(1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1)]),
         ((0, 1, 0), [(0, 1, 0), (0, 1, 1), (1, 1, 1), (1, 1, 0)]),
         ((0, -1, 0), [(0, 0, 1), (0, 0, 0), (1, 0, 0), (1, 0, 1)])]


def box(lo, hi):
    return {"MinEdge": list(lo), "MaxEdge": list(hi)}


def box_buffer(lo, hi, colour):
    vertices, indices = [], []
    for normal, corners in FACES:
        first = len(vertices)
        for c in corners:
            pos = [lo[k] if c[k] == 0 else hi[k] for k in range(3)]
            vertices.append({"Pos": pos, "Normal": list(normal), "Color": colour, "TCoords": [0, 0]})
        indices += [first + i for i in (0, 1, 2, 0, 2, 3)]
    return {"BoundingBox": box(lo, hi), "Material": {"Lighting": False},
            "Indices": indices, "Vertices": vertices}


def document():
    buffers = [box_buffer(lo, hi, colour) for lo, hi, colour in BOXES]
    building = {"type": "fmsh", "name": "building",
                "payload": {"Collision": True, "Box": box((-200, -10, -200), (200, 100, 400)),
                            "Mesh": {"BoundingBox": box((-200, -10, -200), (200, 100, 400)), "Buffers": buffers}}}
    eye = {"type": "fcam", "name": "eye", "position": [0, 15, 0],
           "payload": {"Target": [0, 15, 10], "ZNear": 1, "Active": True},
           "behaviours": [{"type": "CameraFPS", "NoVerticalMovement": True},
                          {"type": "CollisionResponse"}]}
    hero = {"type": "fanm", "name": "hero", "position": [-20, 0, 60], "rotation": [0, 180, 0],
            "scale": [2, 2, 2],
            "payload": {"Mesh": "hero", "StartFrame": 168, "EndFrame": 187, "FramesPerSecond": 0.03,
                        "Looping": True}}
    return {"StartSceneIndex": 0,
            "Settings": {"Title": "Tandril Walk-through"},
            "EmbeddedFiles": [{"kind": "mesh", "name": "hero", "file": {
                "path": CHARACTER,
                "animations": [{"Name": "stand", "FirstFrame": 0, "LastFrame": 79, "Speed": 0.03},
                               {"Name": "walk", "FirstFrame": 168, "LastFrame": 187, "Speed": 0.03}]}}],
            "Scenes": [{"SceneType": "3d", "Name": "Hall", "BackgroundColor": "#FF304050",
                        "DefaultCameraPosition": [0, 15, 0], "DefaultCameraTarget": [0, 15, 10],
                        "SceneGraph": [{"payload": {"AmbientLight": [1, 1, 1, 1]},
                                        "children": [building, eye, hero]}]}]}


def visit():
    """Frames at 60 a second; a key held for n frames moves 1.6 n units."""
    return [
        {"frame": 30, "event": "keydown", "key": "W"},        # 2 s towards the wall
        {"frame": 150, "event": "keyup", "key": "W"},
        # The view turns with the cursor's distance from the window's middle,
        # to which the controller returns it: 32 pixels of 256 are 37.5 degrees.
        {"frame": 160, "event": "mousemove", "x": 160, "y": 120},  # look right...
        {"frame": 170, "event": "mousemove", "x": 96, "y": 120},   # ...and back
        {"frame": 180, "event": "keydown", "key": "D"},       # about 100 units right
        {"frame": 243, "event": "keyup", "key": "D"},
        {"frame": 250, "event": "keydown", "key": "Up"},      # 2.5 s up the stairs
        {"frame": 400, "event": "keyup", "key": "Up"},
    ]


if __name__ == "__main__":
    with open(os.path.join(HERE, "walkthrough.json"), "w") as out:
        json.dump(document(), out, indent=1)
        out.write("\n")
    with open(os.path.join(HERE, "walkthrough-input.json"), "w") as out:
        json.dump(visit(), out, indent=1)
        out.write("\n")
