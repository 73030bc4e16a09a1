#pragma once
// A plain marker that makes a scene object a target of kind Object, on the
// layer of scripted objects.

#include "rpg/actors/Targetable.h"

namespace nyxGame {

class nyxObject : public Targetable {
    NYX_CLASS(nyxObject, Targetable)
public:
    void OnCreated() override;
    Type TargetableType() const override { return Type::Object; }

private:
    void Setup();
};

}  // namespace nyxGame
