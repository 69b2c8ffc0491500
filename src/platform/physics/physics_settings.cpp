/*
 * Turns JSON text or a settings file into a PhysicsSettings. Both entry points first see to it
 * that the field table is registered, then have a SettingsReader write into a default-constructed
 * struct, so a field the reader leaves alone keeps its default. The table ties each JSON name to a
 * struct member and to the range its value must lie in.
 */
#include "platform/physics/physics_settings.h"

#include "platform/scene_io/assets.h"
#include "platform/scene_io/settings_file.h"

namespace dd {
namespace {

// The function-local static builds the table on the first call only, so both entry points can call
// this every time.
void RegisterPhysicsFields() {
    static const StructInfo& fields =
        SettingsRecord<PhysicsSettings>("PhysicsSettings")
            .Field("gravity", &PhysicsSettings::gravity, FieldRange::Within(-1000, 1000))
            .Field("velocityIterations", &PhysicsSettings::velocityIterations,
                   FieldRange::Within(1, 100))
            .Field("positionIterations", &PhysicsSettings::positionIterations,
                   FieldRange::Within(1, 100))
            .Field("defaultFriction", &PhysicsSettings::defaultFriction, FieldRange::Within(0, 10))
            .Field("defaultRestitution", &PhysicsSettings::defaultRestitution,
                   FieldRange::Within(0, 1))
            .Field("defaultDensity", &PhysicsSettings::defaultDensity, FieldRange::Above(0, 1000))
            // Checked as stored: the float nearest 0.005 lies below it and is refused.
            .Field("pathMinPointDistance", &PhysicsSettings::pathMinPointDistance,
                   FieldRange::Above(0.005, 1));
    (void)fields;
}

}  // namespace

PhysicsSettings ParsePhysicsSettings(std::string_view jsonText, std::string_view sourceName,
                                     std::vector<std::string>* problems) {
    RegisterPhysicsFields();
    PhysicsSettings s;
    SettingsReader(SettingsFile::Physics, std::string(sourceName), problems).Read(jsonText, s);
    return s;
}

PhysicsSettings LoadPhysicsSettings(const std::string& path, std::vector<std::string>* problems) {
    RegisterPhysicsFields();
    PhysicsSettings s;
    // Problems are reported under the display path; the file itself is read from the path as
    // given.
    SettingsReader(SettingsFile::Physics, Assets::DisplayPath(path), problems).ReadFile(path, s);
    return s;
}

}  // namespace dd
