/*
 * Fills the component registry with the names that scene data uses for the gameplay types, their
 * fields and a few of their methods. Each chain opens with Record for a plain value, Enum for
 * named enumerators or Type for a component, and ties each string to a member or an enumerator.
 * Some numeric fields also carry a FieldRange with their lowest and highest value. Value types are
 * registered ahead of the components they belong to, and the whole pass writes to nothing but the
 * registry passed in.
 */
#include "gameplay/register_components.h"

#include "gameplay/ball.h"
#include "gameplay/ball_assets.h"
#include "gameplay/ball_look.h"
#include "gameplay/camera_controller.h"
#include "gameplay/destroyer.h"
#include "gameplay/dig_crumbs.h"
#include "gameplay/dig_sound.h"
#include "gameplay/fail_collider.h"
#include "gameplay/finish.h"
#include "gameplay/goal_cup.h"
#include "gameplay/goal_pointer.h"
#include "gameplay/level_theme.h"
#include "gameplay/play_watch.h"
#include "gameplay/rotate_object.h"
#include "gameplay/rotating.h"
#include "gameplay/scenery.h"
#include "gameplay/shuttle.h"
#include "gameplay/view_top.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/components2d.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene_io/registry.h"
#include "platform/ui/widgets.h"

void RegisterGameplayComponents(dd::ComponentRegistry& reg) {
    // The string and the member pointer are independent. Renaming the C++ member needs only the
    // pointer changed, while changing the string changes the name that scene data must use.
    reg.Record<Ball::ColorSet>("ColorSet").Field("colors", &Ball::ColorSet::colors);
    // Goes in before Rotateobject, whose direction field has this type. A new enumerator needs its
    // own pair here, or the registry has no name for it.
    reg.Enum<Rotateobject::Direction>({{"clockwise", Rotateobject::Direction::clockwise},
                                       {"anticlockwise", Rotateobject::Direction::anticlockwise}});

    // Both size limits have a range that leaves out zero and negative sizes. PrepareToDestroy is
    // registered under a string as well, so renaming the function in C++ must leave that string as
    // it is.
    reg.Type<Ball>("Ball")
        .Field("activeColors", &Ball::activeColors)
        .Field("inactiveColor", &Ball::inactiveColor)
        .Field("isPreactive", &Ball::isPreactive)
        .Field("sizeMin", &Ball::sizeMin, dd::FieldRange::Within(0.02, 0.5))
        .Field("sizeMax", &Ball::sizeMax, dd::FieldRange::Within(0.02, 0.5))
        .Method("PrepareToDestroy", &Ball::PrepareToDestroy);
    reg.Type<BallAssets>("BallAssets")
        .Field("meshIndex", &BallAssets::meshIndex)
        .Field("meshes", &BallAssets::meshes);
    reg.Type<BallLook>("BallLook")
        .Field("marks", &BallLook::marks)
        .Field("breathPeriod", &BallLook::breathPeriod, dd::FieldRange::Within(0, 60))
        .Field("breathDepth", &BallLook::breathDepth, dd::FieldRange::Within(0, 1))
        .Field("popTime", &BallLook::popTime, dd::FieldRange::Within(0, 10))
        .Field("ballRadius", &BallLook::ballRadius, dd::FieldRange::Within(0, 100));
    reg.Type<CameraController>("CameraController")
        .Field("smooth", &CameraController::smooth, dd::FieldRange::Within(0, 100))
        .Field("offset", &CameraController::offset)
        .Field("levelHalfWidth", &CameraController::levelHalfWidth,
               dd::FieldRange::Within(0, 1000));
    reg.Type<PlayWatch>("PlayWatch")
        .Field("stuckHintAfter", &PlayWatch::stuckHintAfter, dd::FieldRange::Within(0, 600))
        .Field("failDelay", &PlayWatch::failDelay, dd::FieldRange::Within(0, 600))
        .Field("stuckAnim", &PlayWatch::stuckAnim);
    reg.Type<Finish>("Finish")
        .Field("waitTimer", &Finish::waitTimer, dd::FieldRange::Within(0, 600))
        .Field("boxAnim", &Finish::boxAnim)
        .Field("textMesh", &Finish::textMesh)
        .Field("confetti", &Finish::confetti)
        .Field("metColor", &Finish::metColor)
        .Method("SetTargetBalls", &Finish::SetTargetBalls);
    reg.Type<GoalCup>("GoalCup")
        .Field("glass", &GoalCup::glass)
        .Field("glow", &GoalCup::glow)
        .Field("finish", &GoalCup::finish)
        .Field("glowTime", &GoalCup::glowTime, dd::FieldRange::Within(0, 60));
    reg.Type<GoalPointer>("GoalPointer")
        .Field("goal", &GoalPointer::goal)
        .Field("arrow", &GoalPointer::arrow)
        .Field("goalTop", &GoalPointer::goalTop)
        .Field("edgeGap", &GoalPointer::edgeGap)
        .Field("clearance", &GoalPointer::clearance, dd::FieldRange::Within(0, 20))
        .Field("exitHalfWidth", &GoalPointer::exitHalfWidth, dd::FieldRange::Within(0, 20))
        .Field("exitHeight", &GoalPointer::exitHeight, dd::FieldRange::Within(0, 20));
    reg.Type<FailCollider>("FailCollider").Method("LevelFail", &FailCollider::LevelFail);
    // Registered with no fields, so scene data can name this component but has nothing to set on
    // it through this table.
    reg.Type<Destroyer>("Destroyer");
    // Just the fields set in the scene are listed; the level's extents are public too, but
    // Scenery::Start fills them in. The follow shares stay within 0 to 1 because BuildLayer scales
    // the camera's travel by 1 - follow: at 0.85 a descent of 20 units crosses 3 units of the
    // layer, and above 1 the direction would flip.
    reg.Type<Scenery>("Scenery")
        .Field("sky", &Scenery::sky)
        .Field("far", &Scenery::far)
        .Field("near", &Scenery::near)
        .Field("floor", &Scenery::floor)
        .Field("edges", &Scenery::edges)
        .Field("farFollow", &Scenery::farFollow, dd::FieldRange::Within(0, 1))
        .Field("nearFollow", &Scenery::nearFollow, dd::FieldRange::Within(0, 1))
        .Field("frameInner", &Scenery::frameInner, dd::FieldRange::Within(0, 100));
    // The range is signed, since the sign of the speed gives the direction of the turn. rb is left
    // out because the component takes its own body at creation.
    reg.Type<Rotating>("Rotating")
        .Field("speed", &Rotating::speed, dd::FieldRange::Within(-1e4, 1e4));
    // directionmodifier is left out because it is derived from direction at every enabling. The
    // signs multiply: a speed of -90 with anticlockwise (-1) turns by +90 degrees per second.
    reg.Type<Rotateobject>("Rotateobject")
        .Field("speed", &Rotateobject::speed, dd::FieldRange::Within(-1e4, 1e4))
        .Field("direction", &Rotateobject::direction);
    // period starts at 0.1 and not at 0 because Shuttle::FixedUpdate divides by it, and does
    // nothing at zero or below. A range of 0 is allowed and holds the body at its starting point.
    reg.Type<Shuttle>("Shuttle")
        .Field("range", &Shuttle::range, dd::FieldRange::Within(0, 100))
        .Field("period", &Shuttle::period, dd::FieldRange::Within(0.1, 600));
    reg.Type<DigSound>("DigSound")
        .Field("source", &DigSound::source)
        .Field("digSound", &DigSound::digSound)
        .Field("interval", &DigSound::interval, dd::FieldRange::Within(0, 10))
        .Field("volume", &DigSound::volume);
    reg.Type<DigCrumbs>("DigCrumbs")
        .Field("mesh", &DigCrumbs::mesh)
        .Field("maxCrumbs", &DigCrumbs::maxCrumbs, dd::FieldRange::Within(0, 1000))
        .Field("perSecond", &DigCrumbs::perSecond, dd::FieldRange::Within(0, 10000))
        .Field("life", &DigCrumbs::life, dd::FieldRange::Within(0, 60))
        .Field("size", &DigCrumbs::size, dd::FieldRange::Within(0, 10))
        .Field("reach", &DigCrumbs::reach, dd::FieldRange::Within(0, 10));
    reg.Type<ViewTop>("ViewTop").Field("topY", &ViewTop::topY);
    // Scenery picks the shapes in the sky and the pattern of the floor by this enum. The numeric
    // value also enters the seed in Scenery::BuildLayer, so reordering the enumerators would move
    // the shapes in existing levels.
    reg.Enum<SkyShapes>({{"clouds", SkyShapes::clouds},
                         {"stars", SkyShapes::stars},
                         {"hills", SkyShapes::hills},
                         {"bubbles", SkyShapes::bubbles}});
    // Comes after SkyShapes, the type of its shapes field, and before LevelTheme, which hands the
    // current palette to Scenery.
    reg.Record<ThemePalette>("ThemePalette")
        .Field("name", &ThemePalette::name)
        .Field("shapes", &ThemePalette::shapes)
        .Field("skyTop", &ThemePalette::skyTop)
        .Field("skyBottom", &ThemePalette::skyBottom)
        .Field("far", &ThemePalette::far)
        .Field("near", &ThemePalette::near)
        .Field("wallLight", &ThemePalette::wallLight)
        .Field("floorTop", &ThemePalette::floorTop)
        .Field("floor", &ThemePalette::floor)
        .Field("floorDark", &ThemePalette::floorDark)
        .Field("peg", &ThemePalette::peg)
        .Field("spinner", &ThemePalette::spinner)
        .Field("fill", &ThemePalette::fill)
        .Field("glow", &ThemePalette::glow)
        .Field("panel", &ThemePalette::panel)
        .Field("panelInk", &ThemePalette::panelInk)
        .Field("accent", &ThemePalette::accent)
        .Field("accentInk", &ThemePalette::accentInk);
    // peg, spinner and fill are LevelTheme's own members, separate from the palette fields of the
    // same names, so a change to one chain does not carry over to the other.
    reg.Type<LevelTheme>("LevelTheme")
        .Field("palettes", &LevelTheme::palettes)
        .Field("peg", &LevelTheme::peg)
        .Field("spinner", &LevelTheme::spinner)
        .Field("fill", &LevelTheme::fill)
        .Field("sandColors", &LevelTheme::sandColors)
        .Field("wallColors", &LevelTheme::wallColors)
        .Field("bgColors", &LevelTheme::bgColors)
        .Field("sandWallColors", &LevelTheme::sandWallColors)
        .Field("wall", &LevelTheme::wall)
        .Field("sand", &LevelTheme::sand)
        .Field("sandWall", &LevelTheme::sandWall)
        .Field("bg", &LevelTheme::bg);
}
