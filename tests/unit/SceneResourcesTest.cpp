/*
 * Checks how materials, scenes and pools share names and pointers: the float layout of a material,
 * the lookup of materials and textures by name, and what a pool keeps when a name is added twice.
 * The scene owns materials and nodes, while the tests hold plain pointers to compare identities.
 */
#include "render/ShaderColor.h"
#include "resources/DataObjectPool.h"
#include "resources/DataTexturePool.h"
#include "scene/Material.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

TEST(Material, ColoursSitBackToBackSoEachAlphaIsTheNextGroupsFirstFloat) {
    Material material;
    // The fourth value is the red of the default diffuse colour, which follows the three ambient
    // floats.
    EXPECT_EQ(std::vector<float>(material.ambient(), material.ambient() + 4), (std::vector<float>{1, 0, 0, 1}));
    material.setAmbient(0.1f, 0.2f, 0.3f);
    material.setDiffuse(0.4f, 0.5f, 0.6f);
    material.setEmission(0.7f, 0.8f, 0.9f);
    material.setSpecular(0.15f, 0.25f, 0.35f);
    material.setShininess(42);
    EXPECT_EQ(material.ambient()[3], 0.4f);
    EXPECT_EQ(material.diffuse()[3], 0.7f);
    EXPECT_EQ(material.emission()[3], 0.15f);
    EXPECT_EQ(material.specular()[3], 42.0f);
    EXPECT_EQ(Material::defaultMaterial().diffuse()[0], 1.0f);
    EXPECT_EQ(Material::defaultMaterial().specular()[0], 0.25f);
}

TEST(Scene, MaterialLookupAndTextureBinding) {
    Scene scene;
    Material* first = scene.own(std::make_unique<Material>());
    Material* second = scene.own(std::make_unique<Material>());
    first->setTextureName("hull.png");
    second->setTextureName("missing.png");
    scene.addMaterial("Paint", first);
    // A second material under a taken name does not displace the first, and names are
    // case-sensitive.
    scene.addMaterial("Paint", second);
    EXPECT_EQ(scene.getMaterial("Paint"), first);
    EXPECT_EQ(scene.getMaterial("paint"), nullptr);

    std::vector<SceneNode*> nodes;
    for (Material* material : {first, second, static_cast<Material*>(nullptr)}) {
        nodes.push_back(scene.addNode(std::make_unique<SceneNode>()));
        nodes.back()->setMaterial(material);
    }
    ShaderColor instance;
    // Nodes are matched by material pointer, so the node of first and the one without a material
    // stay untouched.
    scene.setShaderForMaterial(second, &instance);
    EXPECT_EQ(nodes[0]->getShaderInstance(), nullptr);
    EXPECT_EQ(nodes[1]->getShaderInstance(), &instance);
    EXPECT_EQ(nodes[2]->getShaderInstance(), nullptr);

    CaptureLog captured;
    {
        DataTexturePool textures;
        textures.add("hull.png", std::make_unique<Texture>("hull.png", 0));
        // Starting with a texture set shows that a failed lookup clears the pointer instead of
        // leaving the old one.
        second->setTexture(textures.get("hull.png"));
        scene.bindTextures(textures);
        EXPECT_EQ(first->getTexture(), textures.get("hull.png"));
        EXPECT_EQ(second->getTexture(), nullptr);  // its name is not in the pool
    }
}

TEST(DataObjectPool, CountsEveryAddInTheBaseSize) {
    CaptureLog captured;
    {
        // Two adds under one name give a size of 2 but a count of 1, and the later scene takes the
        // place.
        DataObjectPool pool;
        pool.add("stadium", std::make_unique<Scene>());
        Scene* second = new Scene;
        pool.add("stadium", std::unique_ptr<Scene>(second));
        EXPECT_EQ(pool.getSize(), 2);
        EXPECT_EQ(pool.count(), 1);
        EXPECT_EQ(pool.get("stadium"), second);
        EXPECT_EQ(pool.byIndex(0), second);
        EXPECT_EQ(pool.get("Stadium"), nullptr);
        EXPECT_EQ(pool.toString(), "DataObjectPool {\n}\n");
    }
    // The pool logs this line as it is destroyed, so it is read after the inner scope ends.
    EXPECT_EQ(captured.take(), "[Dispose objectPool]\n");
}
