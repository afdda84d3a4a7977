// The save's record classes as the runtime's BinaryFormatter sees them: the same class names in the
// global namespace, the same fields in the same order and of the same types as our C++ records in
// data/. The assembly must be called "xiuxian" (the output file xiuxian.exe), version 0.0.0.0,
// because the stream names that library for every game class.
using System;

// The formatter reads and writes every field through reflection; the code itself never does.
#pragma warning disable 169, 649
using System.Collections.Generic;

[Serializable]
public class 存档数据 {
  public Dictionary<string, 玩家> 存档字典;
}

[Serializable]
public class 修为 {
  public int 索引;
  public string 名称;
  public long 天地灵气;
  public long 战斗力;
  public long 年龄;
}

[Serializable]
public class 怪物 {
  public int 索引;
  public string 名称;
  public string 战斗力范围;
  public int 天地灵气;
  public long 灵石;
  public int 战斗力最小值;
  public int 战斗力最大值;
}

[Serializable]
public class 地图 {
  public int 索引;
  public string 名称;
  public int 领主;
  public int 参考等级;
  public string 怪物战斗力;
  public float 药草概率;
  public float 矿石概率;
  public float 天地灵气概率;
  public float 功法概率;
  public float 秘境概率;
  public float 商人概率;
  public float 中立怪概率;
  public float 敌对怪概率;
  public Dictionary<int, ValueTuple<string, long, long, long>> 领主字典;
}

[Serializable]
public class 道具 {
  public int 种类;
  public string 种类名称;
  public int 索引;
  public string 名称;
  public long 等级;
  public long 战斗力;
  public long 基础价值;
  private long _价值;
  public string 功法品质;
  public string 道具品质;
  public int 类型;
  public long 天地灵气;
  public long 寿命年;
  public long 寿命月;
  private long _经验;
  public long 经验上限;
  public long 数量;
  public long 武器星级;
  private string 炼丹操作名称;
  private long 丹药等级;
  public 道具 丹药;
  private string 炼器操作名称;
  private long 武器等级;
  public 道具 武器;
}

[Serializable]
public class 单位 {
  public string 名称;
  public int a;
  public 修为 修为;
  public Dictionary<string, int> 属性;
  private string[] 基本属性名称;
  public int[] 头像;
  private long _当前战斗力;
  public long 基础战斗力;
  public long 当前寿命;
  public long 寿命上限;
  private long _天地灵气;
  private long _鸿运进度;
  public int 武器;
  public int 功法;
  private bool 玩家;
  public ValueTuple<string, long, long, long> 领主属性;
}

[Serializable]
public class 场景交互单位 {
  public string[] 单位名称;
  private string[] 药草和矿石颜色;
  private string[] 怪物颜色;
  public int 类型;
  public int 等级;
  public 怪物 怪物;
  public 单位 单位;
  public 道具 道具;
  public bool 阵法破解;
  public int 领主索引;
  public float 战斗力倍率;
  public int 奖励倍率;
  public bool 可交互;
  public bool 已交互;
  public int 数量;
  public bool 暴击;
  public int 暴击倍数;
  public List<道具> 商人背包;
  private float[] 怪物等级概率;
  private int[] 怪物等级;
  private float[] 怪物战斗力倍率;
  private int[] 怪物奖励倍率;
  private float[] 药草暴击概率;
  private int[] 药草数量;
  private float[] 矿石暴击概率;
  private int[] 矿石数量;
  private int[] 灵气数量数组;
  private float[] 功法暴击概率;
  private int[] 功法数量;
  private float[] 秘境等级破解几率;
  public float 破解概率;
}

[Serializable]
public class 玩家 {
  public string 保存时间;
  public string 开档时间;
  private long _灵石;
  public 地图 地图;
  public bool 可探索;
  public bool 在秘境;
  public 场景交互单位[] 场景交互单位数组;
  public 场景交互单位[] 破解秘境交互数组;
  public 单位 单位;
  public Dictionary<int, 地图> 地图字典;
  public int 解锁坐骑数量;
  public int 当前坐骑;
  public Dictionary<int, ValueTuple<string, int, float>> 坐骑字典;
  public Dictionary<int, 道具> 背包;
  public Dictionary<string, int> 礼包领取状态;
  public Dictionary<string, int> 礼包领取时间;
  public bool 每日礼包;
  public bool 新手礼包;
}
