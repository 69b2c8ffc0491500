#!/usr/bin/env python3
"""include_rules.py on small trees: each kind of offence is caught and named, a clean tree passes."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_rules  # noqa: E402

# Present in every tree: a clean engine and game.
BASE = {
    "platform/core/log.h": "",
    "platform/ui/widgets.h": '#include "platform/core/log.h"\n',
    "terrain/digging.h": '#include "platform/ui/widgets.h"\n',
    "gameplay/ball.h": '#include "terrain/digging.h"\n#include "flow/game_manager.h"\n',
    "flow/game_manager.h": '#include "gameplay/ball.h"\n',
    "shop/shop.h": '#include "flow/game_manager.h"\n',
    "popups/popup.h": '#include "shop/shop.h"\n',
    "ads/ads.h": '#include <string>\n#include "platform/core/log.h"\n',
}

CMAKE = """dd_room(dd_core platform/core glm::glm)
dd_room(dd_ui platform/ui dd_core)
dd_room(dd_terrain terrain dd_ui)
dd_room(dd_flow flow dd_gameplay)
dd_room(dd_gameplay gameplay dd_terrain)  # and flow, below
target_link_libraries(dd_gameplay PUBLIC dd_flow)
dd_room(dd_shop shop dd_flow)
dd_room(dd_popups popups dd_shop)
dd_room(dd_ads ads dd_core)
"""


def offences(extra, cmake=None):
    """The checker's lines for BASE plus `extra` files (path -> text)."""
    with tempfile.TemporaryDirectory() as src:
        for path, text in {**BASE, **extra}.items():
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "w") as f:
                f.write(text)
        includes = include_rules.read_tree(src)
        if cmake is None:
            return include_rules.check_rules(includes)
        cmake_file = os.path.join(src, "CMakeLists.txt")
        with open(cmake_file, "w") as f:
            f.write(cmake)
        return [line.replace(cmake_file, "CMakeLists.txt")
                for line in include_rules.check_cmake(includes, cmake_file)]


class IncludeRules(unittest.TestCase):
    def test_the_clean_tree_and_its_links_pass(self):
        self.assertEqual(offences({}), [])
        self.assertEqual(offences({}, CMAKE), [])

    def test_each_forbidden_arrow_is_one_line_naming_the_file_and_the_rule(self):
        cases = [
            ({"platform/core/log.cpp": '#include "platform/core/log.h"\n#include "shop/shop.h"\n'},
             "src/platform/core/log.cpp:2: platform/core includes shop/shop.h: platform/core never "
             "includes shop"),
            ({"terrain/cut.cpp": '#include "gameplay/ball.h"\n'},
             "src/terrain/cut.cpp:1: terrain includes gameplay/ball.h: terrain never reaches gameplay"),
            ({"terrain/cut.cpp": '#include "shop/shop.h"\n'},  # through two rooms
             "src/terrain/cut.cpp:1: terrain reaches flow by terrain -> shop -> flow"),
            ({"terrain/cut.cpp": '#include "../flow/game_manager.h"\n'},  # written from beside it
             "src/terrain/cut.cpp:1: terrain includes flow/game_manager.h: terrain never reaches flow"),
            ({"ads/reward.cpp": '#include "popups/popup.h"\n'},
             "src/ads/reward.cpp:1: ads includes popups/popup.h: ads never reaches popups"),
            ({"gameplay/ball.cpp": "#include <box2d/box2d.h>\n"},
             "src/gameplay/ball.cpp:1: gameplay includes <box2d/box2d.h>"),
            ({"shop/store.cpp": "#include <sqlite3.h>\n"}, "src/shop/store.cpp:1: shop includes <sqlite3.h>"),
            ({"popups/page.cpp": "#include <SDL.h>\n"}, "src/popups/page.cpp:1: popups includes <SDL.h>"),
            ({"main.cpp": "#include <GL/gl.h>\n"}, "src/main.cpp:1: main includes <GL/gl.h>"),
        ]
        for extra, expected in cases:
            with self.subTest(extra=extra):
                found = offences(extra)
                self.assertTrue(any(line.startswith(expected) for line in found), found)

    def test_the_engine_may_use_its_libraries_and_a_game_room_its_own_headers(self):
        self.assertEqual(offences({"platform/core/sdl.cpp": "#include <SDL.h>\n#include <box2d/box2d.h>\n",
                                   "gameplay/ball.cpp": '#include "gameplay/ball.h"\n#include <vector>\n'}),
                         [])

    def test_a_link_without_an_include_and_an_include_without_a_link_are_named(self):
        cmake = CMAKE.replace("dd_room(dd_ads ads dd_core)", "dd_room(dd_ads ads dd_core dd_terrain)")
        cmake = cmake.replace("dd_room(dd_popups popups dd_shop)", "dd_room(dd_popups popups)")
        self.assertEqual(offences({}, cmake), [
            "CMakeLists.txt: ads links terrain but includes nothing of it",
            "CMakeLists.txt: popups includes shop (src/popups/popup.h:1: shop/shop.h) but does not link it",
        ])
        self.assertEqual(offences({"bot/bot.cpp": '#include "gameplay/ball.h"\n'}, CMAKE),
                         ["CMakeLists.txt: no dd_room line for src/bot"])


if __name__ == "__main__":
    unittest.main()
