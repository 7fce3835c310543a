-- The statistics count slabs by the local day they were nested on. Stored
-- times are UTC; the days are those of the session's time zone, which the
-- office client sets to its own before it calls these procedures (a session
-- left at the server's default counts by the server's zone).

DELIMITER //

DROP PROCEDURE IF EXISTS proc_Statistic_Manifest //
CREATE PROCEDURE proc_Statistic_Manifest(IN p_manifest DATE)
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmpTable_SlabStatistic;
    DROP TEMPORARY TABLE IF EXISTS tmpTable_ManifestStatistic;
    DROP TEMPORARY TABLE IF EXISTS tmp_StatParts;
    CREATE TEMPORARY TABLE tmpTable_SlabStatistic (
        `date`      DATE NOT NULL,
        slabs_qty   INT NOT NULL,
        cnc_qty     INT NOT NULL,
        jet_qty     INT NOT NULL,
        parts_qty   INT NOT NULL,
        reworks_qty INT NOT NULL,
        strip_sets  INT NOT NULL
    );
    CREATE TEMPORARY TABLE tmpTable_ManifestStatistic (
        title     VARCHAR(32) NOT NULL,
        orders    VARCHAR(32) NOT NULL,
        parts     INT NOT NULL,
        worktops  INT NOT NULL,
        upstands  INT NOT NULL
    );
    -- The manifest's parts on real, not cancelled slabs.
    CREATE TEMPORARY TABLE tmp_StatParts AS
        SELECT ns.reference, DATE(CONVERT_TZ(ns.created_at, '+00:00', @@session.time_zone)) AS nest_date, ns.total, ns.thick AS slab_thick,
               p.lenght * p.width AS area, COALESCE(np.path, '') AS path, np.strip_set,
               COALESCE(t.is_upstand, 0) AS is_upstand,
               (r.part_id IS NOT NULL AND EXISTS (
                   SELECT 1 FROM nested_parts e
                    WHERE e.part_id = np.part_id AND e.slab_ref <> 'NOT NESTED' AND e.slab_ref <> np.slab_ref
                      AND (e.created_at < np.created_at OR (e.created_at = np.created_at AND e.id < np.id)))) AS is_rework
          FROM nested_parts np
          JOIN nested_slabs ns ON ns.reference = np.slab_ref AND ns.cancelled_at IS NULL
          JOIN order_parts p ON p.id = np.part_id
          JOIN orders o ON o.id = p.order_id
          LEFT JOIN part_types t ON t.name = p.type
          LEFT JOIN reworks r ON r.part_id = p.id
         WHERE o.manifest = p_manifest;
    -- Upstand strips on slabs thicker or thinner than the standard 20 mm.
    INSERT INTO tmpTable_SlabStatistic
        SELECT d.nest_date,
               (SELECT COUNT(*) FROM (SELECT reference, MAX(total) AS total, SUM(area) AS area, MIN(nest_date) AS nest_date
                                        FROM tmp_StatParts GROUP BY reference) s
                 WHERE s.nest_date = d.nest_date AND s.total > 0 AND s.area > s.total / 2),
               SUM(FIND_IN_SET('CNC', d.path) > 0),
               SUM(FIND_IN_SET('JET', d.path) > 0),
               SUM(d.is_rework = 0),
               SUM(d.is_rework = 1),
               COUNT(DISTINCT IF(d.strip_set >= 0 AND d.slab_thick <> 20, CONCAT(d.reference, '#', d.strip_set), NULL))
          FROM tmp_StatParts d
         GROUP BY d.nest_date
         ORDER BY d.nest_date;

    INSERT INTO tmpTable_ManifestStatistic
        SELECT x.title, CAST(COUNT(DISTINCT x.order_id) AS CHAR), COUNT(x.part_id),
               CAST(COALESCE(SUM(x.part_id IS NOT NULL AND x.is_upstand = 0), 0) AS SIGNED),
               CAST(COALESCE(SUM(x.part_id IS NOT NULL AND x.is_upstand = 1), 0) AS SIGNED)
          FROM (SELECT CASE WHEN o.removed = 1 THEN 'REMOVED'
                            WHEN p.id IS NOT NULL AND EXISTS (SELECT 1 FROM nested_parts np
                                                               WHERE np.part_id = p.id AND np.slab_ref <> 'NOT NESTED') THEN 'NESTED'
                            ELSE 'NOT NESTED' END AS title,
                       o.id AS order_id, p.id AS part_id, COALESCE(t.is_upstand, 0) AS is_upstand
                  FROM orders o
                  LEFT JOIN order_parts p ON p.order_id = o.id AND p.removed = 0
                  LEFT JOIN part_types t ON t.name = p.type
                 WHERE o.manifest = p_manifest) x
         GROUP BY x.title
         ORDER BY FIELD(x.title, 'NESTED', 'NOT NESTED', 'REMOVED');
    INSERT INTO tmpTable_ManifestStatistic
        SELECT 'TOTAL', CAST(COUNT(DISTINCT o.id) AS CHAR), COUNT(p.id),
               CAST(COALESCE(SUM(p.id IS NOT NULL AND COALESCE(t.is_upstand, 0) = 0), 0) AS SIGNED),
               CAST(COALESCE(SUM(p.id IS NOT NULL AND COALESCE(t.is_upstand, 0) = 1), 0) AS SIGNED)
          FROM orders o
          LEFT JOIN order_parts p ON p.order_id = o.id AND p.removed = 0
          LEFT JOIN part_types t ON t.name = p.type
         WHERE o.manifest = p_manifest;
    DROP TEMPORARY TABLE IF EXISTS tmp_StatParts;
END //

DROP PROCEDURE IF EXISTS proc_Statistic_SlabsArea //

-- Areas (m2) and shares (%) of the slabs nested from p_from to p_to: in
-- total, by thickness, by SKU and by day and SKU.
CREATE PROCEDURE proc_Statistic_SlabsArea(IN p_from DATE, IN p_to DATE)
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_Total_Grp_Total;
    DROP TEMPORARY TABLE IF EXISTS tmp_Total_Grp_Thick;
    DROP TEMPORARY TABLE IF EXISTS tmp_Total_Grp_Sku;
    DROP TEMPORARY TABLE IF EXISTS tmp_Grp_Day_Sku;
    DROP TEMPORARY TABLE IF EXISTS tmp_AreaSlabs;
    CREATE TEMPORARY TABLE tmp_AreaSlabs AS
        SELECT DATE(CONVERT_TZ(created_at, '+00:00', @@session.time_zone)) AS `day`, COALESCE(sku, '') AS sku, thick,
               total / 1000000 AS total_area, used / 1000000 AS used_area,
               mach / 1000000 AS machining_area, scrap / 1000000 AS scrap_area
          FROM nested_slabs
         WHERE cancelled_at IS NULL
           -- a local day lies within a day either side of the UTC day (index range)
           AND created_at >= p_from - INTERVAL 1 DAY AND created_at < p_to + INTERVAL 2 DAY
           AND DATE(CONVERT_TZ(created_at, '+00:00', @@session.time_zone)) BETWEEN p_from AND p_to;
    CREATE TEMPORARY TABLE tmp_Total_Grp_Total AS
        SELECT COUNT(*) AS qty, COALESCE(SUM(total_area), 0) AS total_area, COALESCE(SUM(used_area), 0) AS used_area,
               COALESCE(SUM(machining_area), 0) AS machining_area, COALESCE(SUM(scrap_area), 0) AS scrap_area,
               COALESCE(100 * SUM(used_area) / NULLIF(SUM(total_area), 0), 0) AS used_area_proc,
               COALESCE(100 * SUM(machining_area) / NULLIF(SUM(total_area), 0), 0) AS machining_area_proc,
               COALESCE(100 * SUM(scrap_area) / NULLIF(SUM(total_area), 0), 0) AS scrap_area_proc
          FROM tmp_AreaSlabs;
    CREATE TEMPORARY TABLE tmp_Total_Grp_Thick AS
        SELECT thick, COUNT(*) AS qty, SUM(total_area) AS total_area, SUM(used_area) AS used_area,
               SUM(machining_area) AS machining_area, SUM(scrap_area) AS scrap_area,
               COALESCE(100 * SUM(used_area) / NULLIF(SUM(total_area), 0), 0) AS used_area_proc,
               COALESCE(100 * SUM(machining_area) / NULLIF(SUM(total_area), 0), 0) AS machining_area_proc,
               COALESCE(100 * SUM(scrap_area) / NULLIF(SUM(total_area), 0), 0) AS scrap_area_proc
          FROM tmp_AreaSlabs GROUP BY thick ORDER BY thick;
    CREATE TEMPORARY TABLE tmp_Total_Grp_Sku AS
        SELECT sku, thick, COUNT(*) AS qty, SUM(total_area) AS total_area, SUM(used_area) AS used_area,
               SUM(machining_area) AS machining_area, SUM(scrap_area) AS scrap_area,
               COALESCE(100 * SUM(used_area) / NULLIF(SUM(total_area), 0), 0) AS used_area_proc,
               COALESCE(100 * SUM(machining_area) / NULLIF(SUM(total_area), 0), 0) AS machining_area_proc,
               COALESCE(100 * SUM(scrap_area) / NULLIF(SUM(total_area), 0), 0) AS scrap_area_proc
          FROM tmp_AreaSlabs GROUP BY sku, thick ORDER BY sku, thick;
    CREATE TEMPORARY TABLE tmp_Grp_Day_Sku AS
        SELECT `day`, sku, thick, COUNT(*) AS qty, SUM(total_area) AS total_area, SUM(used_area) AS used_area,
               SUM(machining_area) AS machining_area, SUM(scrap_area) AS scrap_area,
               COALESCE(100 * SUM(used_area) / NULLIF(SUM(total_area), 0), 0) AS used_area_proc,
               COALESCE(100 * SUM(machining_area) / NULLIF(SUM(total_area), 0), 0) AS machining_area_proc,
               COALESCE(100 * SUM(scrap_area) / NULLIF(SUM(total_area), 0), 0) AS scrap_area_proc
          FROM tmp_AreaSlabs GROUP BY `day`, sku, thick ORDER BY `day`, sku, thick;
    DROP TEMPORARY TABLE IF EXISTS tmp_AreaSlabs;
END //

DELIMITER ;
