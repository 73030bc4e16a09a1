/*
 * Describes the navigation agent and its two enums to the type registry, so that registry users
 * can reach them by name. Plain settings are bound straight to the agent's members, while live
 * state such as the destination or velocity goes through small lambdas that call the agent's own
 * getters and setters. The whole of it runs in one call of registerNavigationTypes.
 */
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"

namespace platform {

void registerNavigationTypes(Registry& r) {
    r.AddModule(kEngineModule, "Engine, Version=1.0.0.0, Culture=neutral", "Engine");

    // The numbers matter beyond the registry: the crowd setup casts this enum to int and takes 1
    // to 4, less one, as the slot of an avoidance preset, so High (4) uses slot 3.
    r.Enum<ObstacleAvoidanceType>("Engine.ObstacleAvoidanceType", kEngineModule,
                                  {{"NoObstacleAvoidance", 0},
                                   {"LowQualityObstacleAvoidance", 1},
                                   {"MedQualityObstacleAvoidance", 2},
                                   {"GoodQualityObstacleAvoidance", 3},
                                   {"HighQualityObstacleAvoidance", 4}});
    r.Enum<NavMeshPathStatus>("Engine.NavMeshPathStatus", kEngineModule,
                              {{"PathComplete", 0}, {"PathPartial", 1}, {"PathInvalid", 2}});

    // Fields are written with no call into the navigation world. Its frame update compares speed,
    // acceleration, radius, height and avoidance with the values last applied, and reads the other
    // settings afresh. Properties need a setter because a write has work to do: assigning
    // "destination" calls SetDestination, and any result of it is dropped.
    r.Class<NavMeshAgent>("Engine.NavMeshAgent", kEngineModule)
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType)
        .Property("destination", [](const NavMeshAgent& a) { return a.destination(); },
                  [](NavMeshAgent& a, Vector3 v) { a.SetDestination(v); })
        .Property("isStopped", [](const NavMeshAgent& a) { return a.isStopped(); },
                  [](NavMeshAgent& a, bool on) { a.SetStopped(on); })
        .Property("velocity", [](const NavMeshAgent& a) { return a.velocity(); },
                  [](NavMeshAgent& a, Vector3 v) { a.SetVelocity(v); })
        .ReadOnlyProperty("desiredVelocity", [](const NavMeshAgent& a) { return a.desiredVelocity(); })
        .ReadOnlyProperty("nextPosition", [](const NavMeshAgent& a) { return a.nextPosition(); })
        .ReadOnlyProperty("remainingDistance", [](const NavMeshAgent& a) { return a.remainingDistance(); })
        .ReadOnlyProperty("pathPending", [](const NavMeshAgent& a) { return a.pathPending(); })
        .ReadOnlyProperty("pathStatus", [](const NavMeshAgent& a) { return a.pathStatus(); })
        .ReadOnlyProperty("hasPath", [](const NavMeshAgent& a) { return a.hasPath(); })
        .ReadOnlyProperty("isOnNavMesh", [](const NavMeshAgent& a) { return a.isOnNavMesh(); })
        .Method("SetDestination", &NavMeshAgent::SetDestination)
        .Method("ResetPath", &NavMeshAgent::ResetPath)
        .Method("Warp", &NavMeshAgent::Warp)
        .Method("Stop", &NavMeshAgent::Stop)
        .Method("Resume", &NavMeshAgent::Resume);
}

}  // namespace platform
