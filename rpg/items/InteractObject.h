#pragma once
// A plain interactive object that characters can select and interact with,
// on the layer of interactive objects; also the base of items lying in the
// scene.

#include "rpg/actors/Targetable.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class InteractObject : public Targetable {
    NYX_CLASS(InteractObject, Targetable)
public:
    CommonDefinitionDataPtr def = std::make_shared<CommonDefinitionData>();

    void OnCreated() override;
    Type TargetableType() const override { return Type::Object; }
};

}  // namespace nyxGame
